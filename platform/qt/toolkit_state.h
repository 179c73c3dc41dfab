#pragma once

namespace lumivo {

// Qt's file dialogs keep their state (last folder, history, column sizes) in QtProject.conf in
// the user's configuration folder. A portable program leaves nothing outside its own files, so in
// portable use that state is neither read nor written: the dialogs start where the program says.
// Called once before the first dialog, in portable use only.
void LeaveNoToolkitState();

}  // namespace lumivo
