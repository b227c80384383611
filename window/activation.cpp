// The "ACTIVAR" command.
#include "items/itemaction.h"
#include "sound/soundmodule.h"
#include "window/rescalo.h"

namespace rescalo
{

void Rescalo::Usar_Click()
{
    constexpr std::int16_t ClickSound = 10;
    SoundModule::soundId = ClickSound;
    SoundModule::PlayResourceSound(SoundModule::soundId);
    Usar->hide();
    // applyItem may return nothing, and then Label4 keeps its caption; otherwise its bytes, read
    // as UTF-8, become Label4's caption.
    if (const auto outcome = applyItem(itemKind, pack(), Hospital.get(), Oficina.get()))
        Label4->setCaption(QString::fromUtf8(outcome->data(), qsizetype(outcome->size())));
}

} // namespace rescalo
