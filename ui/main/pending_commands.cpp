// Stand-ins for the commands that are still being built elsewhere; each goes away when its real
// definition arrives.
#include "ui/main/form1.h"

namespace lumivo {

void TForm1::DesktopClick() {}
void TForm1::StartupClick() {}
void TForm1::Menu1Click() {}
void TForm1::ProgramHelp1Click() {}
void TForm1::About1Click() {}
void TForm1::Warp1Click() {}
void TForm1::Setting1Click() {}
void TForm1::Event1Click() {}

}  // namespace lumivo
