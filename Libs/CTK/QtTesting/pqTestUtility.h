#ifndef pqTestUtility_h
#define pqTestUtility_h

#include "ctkQtTestingExport.h"

#include <QMap>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class pqEventDispatcher;
class pqEventObserver;
class pqEventPlayer;
class pqEventSource;
class pqEventTranslator;
class pqTestUtilityPrivate;

/// \brief Records GUI tests into macro files and plays them back.
///
/// Observers (writers) and sources (readers) of macro formats are
/// registered by the file suffix they handle ("xml"). The translator and
/// player start with the translators and players of the standard widgets.
class CTKQTTESTING_EXPORT pqTestUtility : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqTestUtility(QObject* parent = nullptr);
  ~pqTestUtility() override;

  pqEventTranslator* eventTranslator() const;
  pqEventPlayer* eventPlayer() const;
  pqEventDispatcher* dispatcher() const;

  /// Takes ownership; replaces an observer of the same suffix.
  void addEventObserver(const QString& fileExtension, pqEventObserver* observer);
  void addEventSource(const QString& fileExtension, pqEventSource* source);
  QMap<QString, pqEventObserver*> eventObservers() const;
  QMap<QString, pqEventSource*> eventSources() const;

  /// Starts recording into \a fileName (its suffix chooses the observer);
  /// false when no observer handles the suffix or the file cannot be written.
  bool recordTests(const QString& fileName);
  /// Stops recording and writes the end of the macro.
  void stopRecords();
  bool isRecording() const;

  /// Plays the macro \a fileName; true when every event was played.
  bool playTests(const QString& fileName);
  bool isPlaying() const;

  /// Asks for the file of a new macro with the suffix \a fileExtension (a
  /// suffix an observer handles) and starts recording into it.
  void recordTestsBySuffix(const QString& fileExtension);
  /// Asks for a macro file of a suffix a source handles and plays it.
  void openPlayerDialog();

  /// Names a property of \a object that is part of the application's state
  /// (the current layout, the current module, ...), once.
  void addObjectStateProperty(QObject* object, const QString& property);
  /// The state: "object path:property" for each object still alive, in the
  /// order added.
  QStringList objectStateProperties() const;

Q_SIGNALS:
  void recordStarted();
  void recordStopped();
  void playStarted(const QString& fileName);
  void playStopped(bool success);

protected:
  QScopedPointer<pqTestUtilityPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(pqTestUtility);
  Q_DISABLE_COPY(pqTestUtility);
};

#endif
