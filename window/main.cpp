#include "packs/packdefinition.h"
#include "sound/soundmodule.h"
#include "window/rescalo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    rescalo::Rescalo window(rescalo::builtPack());
    window.show();
    const int status = app.exec();
    // Closed by its close button: the sound stops before its bytes are released.
    rescalo::SoundModule::StopSound();
    return status;
}
