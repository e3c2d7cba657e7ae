// What the Qt views of the weighing tests share: widgets named as the model names its
// components, whose texts are drawn from the model's Fields() every time the loop feeds it, and
// whose typing, up-downs and buttons go to the model's Type and Press through the entry gate.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagnostics/view_fields.h"
#include "operator/ui/live_dialog.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ortavel {

class EntryGate;

// Most values of the tests are weights and counts of up to four digits and a sign.
constexpr int kValueCharacters = 5;

// A row of fields kept once per line ("Tara1".."Tara4") under its label.
struct LineRow {
    const char* Label;
    const char* Stem;
    bool Editable = false;
};

class TestDialog : public LiveDialog {
public:
    TestDialog(LiveView& view, EntryGate& gate, const char* objectName, QWidget* parent);

    void Redraw() override;

protected:
    // A field the model fills and the operator only reads, as wide as the longest value it
    // shows, so that nothing moves as the values arrive.
    QLineEdit* Shown(const std::string& component, int characters = kValueCharacters);
    // A field whose typing goes to the model.
    QLineEdit* Entry(const std::string& component, int characters = kValueCharacters);
    // The up-down beside a field: each step types its position into the field's component, and
    // the field shows what the model makes of it.
    QSpinBox* Stepper(const std::string& component, const UpDown& upDown);
    QCheckBox* Tick(const std::string& component, const QString& caption);
    // A button pressed on the model; its caption follows the model when Fields() names it.
    QPushButton* Button(const std::string& name, const QString& caption);
    // A grid with "Linea 1".."Linea 4" as column headings and one row per stem.
    QGridLayout* LineGrid(const std::vector<LineRow>& rows);
    // A grid with a column of captions and, for each line, a "Linea n" heading over its
    // columnsPerLine columns: line n's first column is 1 + (n - 1) × columnsPerLine. Rows from 1
    // are the caller's.
    static QGridLayout* LineHeadedGrid(int columnsPerLine);

    // What Fields() does not carry: enabled states, the chart.
    virtual void RedrawControls() {}

    // Where the view's own widgets enter the program (operator/ui/view_actions.h).
    EntryGate& Gate() const { return gate_; }

private:
    struct Binding {
        const QWidget* Widget;
        std::function<void(const QString&)> Show;
    };

    void Bind(const std::string& component, const QWidget* widget,
              std::function<void(const QString&)> show);
    void RedrawExcept(const QWidget* changing);

    LiveView& view_;
    EntryGate& gate_;
    std::unordered_map<std::string, Binding> bindings_;
    std::vector<std::pair<QSpinBox*, const UpDown*>> steppers_;
};

}  // namespace ortavel
