// The drop of the pack on its target.
#include "assets/resources.h"
#include "sound/soundmodule.h"
#include "window/rescalo.h"

#include <array>
#include <cstdint>

namespace rescalo
{

namespace
{

inline constexpr std::uint16_t NeutralSlotBitmap = 20;
inline constexpr std::int16_t DropSound = 11;

// What a pack's tag reveals: its kind, and the slots and captions in the order they are set,
// the kind's own first.
struct Reveal {
    const char* tag;
    ItemKind kind;
    std::uint16_t activeBitmap;
    ImageBox* Rescalo::*slotBoxes[3];
    Label* Rescalo::*captions[3];
};

constexpr std::array<Reveal, 3> reveals{{
    {"Pacote1",
     HospitalItem,
     21,
     {&Rescalo::Caixa1, &Rescalo::Caixa2, &Rescalo::Caixa3},
     {&Rescalo::Label1, &Rescalo::Label2, &Rescalo::Label3}},
    {"Pacote2",
     OficinaItem,
     22,
     {&Rescalo::Caixa2, &Rescalo::Caixa1, &Rescalo::Caixa3},
     {&Rescalo::Label2, &Rescalo::Label1, &Rescalo::Label3}},
    {"Pacote3",
     ArtefactoItem,
     23,
     {&Rescalo::Caixa3, &Rescalo::Caixa2, &Rescalo::Caixa1},
     {&Rescalo::Label3, &Rescalo::Label1, &Rescalo::Label2}},
}};

} // namespace

void Rescalo::Pack2_DragDrop(Control& Source, float, float)
{
    Source.hide();
    animating = 1;
    Picture1->show();
    Numero->show();
    Usar->show();

    // Each tag is tested on its own, reading the tag anew: the drop sound lets waiting clicks
    // run (an activation among them) before the next test.
    for (const Reveal& reveal : reveals) {
        if (Source.Tag != QLatin1String(reveal.tag))
            continue;
        itemKind = reveal.kind;
        Label4->setCaption(
            QString::fromUtf8(pack().description.data(), qsizetype(pack().description.size())));
        (this->*reveal.slotBoxes[0])->setPicture(loadBitmapResource(reveal.activeBitmap));
        (this->*reveal.slotBoxes[1])->setPicture(loadBitmapResource(NeutralSlotBitmap));
        (this->*reveal.slotBoxes[2])->setPicture(loadBitmapResource(NeutralSlotBitmap));
        (this->*reveal.captions[0])->setForeColor(Blue);
        (this->*reveal.captions[1])->setForeColor(Grey);
        (this->*reveal.captions[2])->setForeColor(Grey);
        SoundModule::soundId = DropSound;
        SoundModule::PlayResourceSound(SoundModule::soundId);
    }
}

} // namespace rescalo
