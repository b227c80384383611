// The "ACTIVAR" command.
#include "window/rescalo.h"

namespace rescalo
{

void Rescalo::Usar_Click() {}

} // namespace rescalo
