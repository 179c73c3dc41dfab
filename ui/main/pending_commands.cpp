// Stand-ins for the commands that are still being built elsewhere; each goes away when its real
// definition arrives.
#include "ui/main/form1.h"

namespace lumivo {

void TForm1::Warp1Click() {}
void TForm1::Setting1Click() {}

}  // namespace lumivo
