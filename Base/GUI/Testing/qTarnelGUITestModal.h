// Answers the modal dialogs of the code under test (through the GUI
// application's modal runner) with handlers given in advance.
#ifndef qTarnelGUITestModal_h
#define qTarnelGUITestModal_h

#include "qTarnelApplication.h"

#include <QAbstractButton>
#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>

#include <functional>

class qTarnelGUITestModal
{
public:
  typedef std::function<int(QDialog*)> Handler;

  qTarnelGUITestModal()
  {
    qTarnelApplication::setModalRunner([this](QDialog* dialog) { return this->run(dialog); });
  }
  ~qTarnelGUITestModal() { qTarnelApplication::setModalRunner(nullptr); }

  /// The next dialog is answered by \a handler (handlers are used in order).
  qTarnelGUITestModal& then(Handler handler)
  {
    this->Handlers << handler;
    return *this;
  }
  /// Dialogs without a handler of their own get this one (default: Rejected).
  void otherwise(Handler handler) { this->Default = handler; }

  /// A handler that answers with \a code.
  static Handler answer(int code)
  {
    return [code](QDialog*) { return code; };
  }
  /// A handler that clicks the button whose text (without '&') is \a text.
  static Handler click(const QString& text)
  {
    return [text](QDialog* dialog) {
      dialog->setResult(QDialog::Rejected);
      for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      {
        if (button->text().remove('&') == text)
        {
          button->click();
          break;
        }
      }
      return dialog->result();
    };
  }
  /// A handler that accepts the dialog through its own accept().
  static Handler accept()
  {
    return [](QDialog* dialog) {
      dialog->setResult(QDialog::Rejected);
      dialog->accept();
      return dialog->result();
    };
  }

  int run(QDialog* dialog)
  {
    this->Classes << dialog->metaObject()->className();
    this->Titles << dialog->windowTitle();
    QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
    this->Texts << (box ? box->text() : QString());
    this->Details << (box ? box->detailedText() : QString());
    if (!this->Handlers.isEmpty())
    {
      return this->Handlers.takeFirst()(dialog);
    }
    return this->Default ? this->Default(dialog) : int(QDialog::Rejected);
  }

  QList<Handler> Handlers;
  Handler Default;
  QStringList Classes;
  QStringList Titles;
  QStringList Texts;
  QStringList Details;
};

#endif
