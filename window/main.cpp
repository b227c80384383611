#include "packs/packdefinition.h"
#include "window/endprogram.h"
#include "window/rescalo.h"
#include "window/signalend.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    rescalo::endProgramOnSignals();
    rescalo::Rescalo window(rescalo::builtPack());
    window.show();
    app.exec();
    // Closed by its close button: the program ends as "SAIR" ends it, with the sound stopped
    // before its bytes go. Tearing the audio backend down on the way out can abort inside
    // PulseAudio's main loop, and nothing of ours needs a destructor to run.
    rescalo::endProgram();
}
