#pragma once

#include "items/datacontrol.h"
#include "packs/packdefinition.h"
#include "window/imagebox.h"
#include "window/label.h"
#include "window/picturebox.h"
#include "window/pictureclip.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace rescalo
{

// The one window of a pack program. Controls are named as the players' packs have always
// named them; the handlers are named by control and event, and live in the source file of
// the behaviour they belong to.
class Rescalo : public QWidget
{
  public:
    explicit Rescalo(const PackDefinition& pack, QWidget* parent = nullptr);
    ~Rescalo() override;

    const PackDefinition& pack() const { return pack_; }

    // Window state.
    std::int16_t frameIndex = 0;
    std::int16_t animating = 0;
    ItemKind itemKind = NoItem;

    // Controls, from the top of the stacking order down. The window holds the data control
    // of its pack's kind only; the other stays null.
    std::unique_ptr<DataControl> Hospital;
    std::unique_ptr<DataControl> Oficina;
    PictureBox* Picture1;
    PictureBox* Pack1;
    Label* Label5;
    Label* Numero;
    Label* SAIR;
    Label* Usar;
    Label* Label4;
    Label* Label3;
    Label* Label2;
    Label* Label1;
    ImageBox* Caixa3;
    ImageBox* Caixa2;
    ImageBox* Caixa1;
    ImageBox* Pack2;
    QTimer* Timer1;
    PictureClip PictureClip1;

    // Handlers.
    void Rescalo_Load();
    void Rescalo_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void SAIR_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Usar_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Pack1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void SAIR_Click();
    void Usar_Click();
    void Pack2_DragDrop(Control& Source, float X, float Y);
    void Timer1_Timer();
    void AdvanceFrame();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    const PackDefinition& pack_;
    QImage background_;
};

} // namespace rescalo
