#pragma once

#include <QLineEdit>

namespace vorsilan {

// A single-line edit whose change event fires once for every real change of the text, by the
// user or by the program, before the assignment returns; assigning the text it already has
// (compared case-sensitively) fires nothing.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void SetText(const QString& text);

signals:
    void Change(QObject* Sender);

private:
    void NoteText(const QString& text);

    QString last_;
};

}  // namespace vorsilan
