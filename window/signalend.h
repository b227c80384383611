#pragma once

namespace rescalo
{

// Makes SIGTERM, SIGINT and SIGHUP end the program as "SAIR" does, without its click: the
// window's thread runs endProgram() once it next handles its events. A signal that the
// program was started with ignored (as under nohup) stays ignored. Call once, on the window's
// thread, after the application exists.
void endProgramOnSignals();

} // namespace rescalo
