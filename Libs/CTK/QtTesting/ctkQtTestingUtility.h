#ifndef ctkQtTestingUtility_h
#define ctkQtTestingUtility_h

#include "pqTestUtility.h"

class pqWidgetEventPlayer;
class pqWidgetEventTranslator;

/// \brief The application's GUI-test utility: the macro recorder and player
/// with the translators and players of the standard widgets; modules add
/// their own with addTranslator() and addPlayer().
class CTKQTTESTING_EXPORT ctkQtTestingUtility : public pqTestUtility
{
  Q_OBJECT

public:
  typedef pqTestUtility Superclass;
  explicit ctkQtTestingUtility(QObject* parent = nullptr);
  ~ctkQtTestingUtility() override;

  /// Takes ownership; the translator comes before those already added.
  void addTranslator(pqWidgetEventTranslator* translator);
  /// Takes ownership; the player comes before those already added.
  void addPlayer(pqWidgetEventPlayer* player);

private:
  Q_DISABLE_COPY(ctkQtTestingUtility);
};

#endif
