#pragma once
// Answers the program's modal windows in the grower's place while it lives, and remembers what
// each showed.

#include <functional>

#include <QList>
#include <QQueue>
#include <QString>

class QDialog;

struct ShownDialog {
    QString objectName; // the window's instance name, or the platform box's name
    QString title;
    QString text;       // the message of a message box, with '\n' line breaks
    int picture = -1;   // the mascot picture of the program's message box; -1 for none
};

class ModalAnswers
{
public:
    ModalAnswers();
    ~ModalAnswers();

    // Answers given in turn; when none is left the answer is 1 (OK).
    void Queue(int answer) { answers_.enqueue(answer); }
    // When set, decides the answer instead (after the window is recorded).
    std::function<int(QDialog &)> respond;

    QList<ShownDialog> shown;

private:
    QQueue<int> answers_;
};
