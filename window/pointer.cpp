// Pointer feedback and the exit.
#include "sound/soundmodule.h"
#include "window/endprogram.h"
#include "window/rescalo.h"

namespace rescalo
{

// The commands light up red under the pointer and go back to light cyan only when the
// pointer is next reported over the bare window: there is no leave handler and nothing
// remembers which command is lit, so every move simply writes its colour again.

void Rescalo::Rescalo_MouseMove(std::int16_t, std::int16_t, float, float)
{
    Usar->setForeColor(LightCyan);
    SAIR->setForeColor(LightCyan);
}

void Rescalo::SAIR_MouseMove(std::int16_t, std::int16_t, float, float)
{
    SAIR->setForeColor(Red);
}

void Rescalo::Usar_MouseMove(std::int16_t, std::int16_t, float, float)
{
    Usar->setForeColor(Red);
}

void Rescalo::Pack1_MouseMove(std::int16_t, std::int16_t, float, float)
{
    Label4->setCaption(QStringLiteral("Transporte o Rescalo para o centro do circulo acima."));
}

void Rescalo::SAIR_Click()
{
    SoundModule::soundId = 10;
    SoundModule::PlayResourceSound(SoundModule::soundId);
    // The click is not waited for: the end cuts it off.
    endProgram();
}

} // namespace rescalo
