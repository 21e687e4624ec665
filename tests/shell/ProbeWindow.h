#pragma once
// Small editor windows for the tests of the window registry: each records its
// load, activation and unload (with the reason) in a log shared by all of
// them, holds a text box and has a Close button as the settings windows do.
// The channel window's stand-in hides itself instead of unloading, except at
// the exit.
#include "platform/EditorWindow.h"

#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace kova::test {

class ProbeWindow : public EditorWindow {
    Q_OBJECT
public:
    ProbeWindow(EditorId id, std::vector<std::string> *log);

    static std::string nameOf(EditorId id);

    QLineEdit *txtValue = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_QueryUnload(UnloadReason reason) override;
    void Form_Unload(UnloadReason reason) override;

private:
    void cmdClose_Click();
    void note(const std::string &event);

    std::vector<std::string> *log_;
};

} // namespace kova::test
