// The drop of the pack on its target.
#include "window/rescalo.h"

namespace rescalo
{

void Rescalo::Pack2_DragDrop(Control&, float, float) {}

} // namespace rescalo
