// Answers the settings dialog's restart question in tests.
#ifndef qTarnelGUITestRestart_h
#define qTarnelGUITestRestart_h

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

/// Answers the settings dialog's restart question with "Later" while alive,
/// and keeps the settings it listed.
class LaterOnRestart : public QObject
{
public:
  LaterOnRestart()
  {
    this->Timer.setInterval(10);
    QObject::connect(&this->Timer, &QTimer::timeout, [this]() {
      QMessageBox* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box->windowTitle() != "Restart required")
      {
        return;
      }
      this->Labels << box->informativeText().split('\n');
      for (QAbstractButton* button : box->buttons())
      {
        if (button->text() == "Later")
        {
          button->click();
        }
      }
    });
    this->Timer.start();
  }
  QStringList Labels;
  QTimer Timer;
};

#endif
