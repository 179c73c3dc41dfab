#include "ui/dialogs/about_box.h"
#include "ui/main/form1.h"

namespace lumivo {

void TForm1::About1Click() {
    if (AboutBox == nullptr) {
        return;
    }
    AboutBox->move(x() + 12, y() + 48);
    AboutBox->exec();
}

}  // namespace lumivo
