// Pointer feedback and the exit.
#include "window/rescalo.h"

namespace rescalo
{

void Rescalo::Rescalo_MouseMove(std::int16_t, std::int16_t, float, float) {}
void Rescalo::SAIR_MouseMove(std::int16_t, std::int16_t, float, float) {}
void Rescalo::Usar_MouseMove(std::int16_t, std::int16_t, float, float) {}
void Rescalo::Pack1_MouseMove(std::int16_t, std::int16_t, float, float) {}
void Rescalo::SAIR_Click() {}

} // namespace rescalo
