/*
 * Ties the recording and playback of macros together. For recording, recordTests() picks an
 * observer by file suffix, gives it a text stream on a QSaveFile, connects it to the translator
 * and starts the translator; stopRecords() takes this chain apart and commits the file. For
 * playback, playTests() picks a source by suffix and lets the dispatcher feed it to the player
 * while the translator is paused. A non-null File is what marks a recording as in progress.
 */
#include "pqTestUtility.h"

#include "pqEventDispatcher.h"
#include "pqEventObserver.h"
#include "pqEventPlayer.h"
#include "pqEventSource.h"
#include "pqEventTranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTextStream>

#include "pqObjectNaming.h"

//-----------------------------------------------------------------------------
class pqTestUtilityPrivate
{
public:
  pqEventTranslator* Translator = nullptr;
  pqEventPlayer* Player = nullptr;
  pqEventDispatcher* Dispatcher = nullptr;
  // Keyed by suffix without the dot; the utility is the parent of the observers and so deletes
  // them.
  QMap<QString, pqEventObserver*> Observers;
  QMap<QString, pqEventSource*> Sources;
  // Recording in progress.
  QScopedPointer<QSaveFile> File;
  // Declared after File so that it is destroyed first, as it writes into that file.
  QScopedPointer<QTextStream> Stream;
  // Guarded, since addEventObserver() may delete the observer in the middle of a recording.
  QPointer<pqEventObserver> Observer;
  /// Properties that make up the application's state.
  QList<QPair<QPointer<QObject>, QString>> StateProperties;
};

//-----------------------------------------------------------------------------
pqTestUtility::pqTestUtility(QObject* parent)
  : Superclass(parent)
  , d_ptr(new pqTestUtilityPrivate)
{
  Q_D(pqTestUtility);
  d->Translator = new pqEventTranslator(this);
  d->Translator->addDefaultWidgetEventTranslators();
  d->Player = new pqEventPlayer(this);
  d->Player->addDefaultWidgetEventPlayers();
  d->Dispatcher = new pqEventDispatcher(this);
}

//-----------------------------------------------------------------------------
pqTestUtility::~pqTestUtility()
{
  // A recording still running is finished and committed here; QSaveFile discards what was written
  // when it is destroyed without commit().
  this->stopRecords();
}

//-----------------------------------------------------------------------------
pqEventTranslator* pqTestUtility::eventTranslator() const
{
  Q_D(const pqTestUtility);
  return d->Translator;
}

//-----------------------------------------------------------------------------
pqEventPlayer* pqTestUtility::eventPlayer() const
{
  Q_D(const pqTestUtility);
  return d->Player;
}

//-----------------------------------------------------------------------------
pqEventDispatcher* pqTestUtility::dispatcher() const
{
  Q_D(const pqTestUtility);
  return d->Dispatcher;
}

//-----------------------------------------------------------------------------
void pqTestUtility::addEventObserver(const QString& fileExtension, pqEventObserver* observer)
{
  Q_D(pqTestUtility);
  if (!observer)
  {
    return;
  }
  // Registering the same observer again for its suffix must not delete it.
  if (pqEventObserver* previous = d->Observers.value(fileExtension))
  {
    if (previous != observer)
    {
      delete previous;
    }
  }
  observer->setParent(this);
  d->Observers.insert(fileExtension, observer);
}

//-----------------------------------------------------------------------------
void pqTestUtility::addEventSource(const QString& fileExtension, pqEventSource* source)
{
  Q_D(pqTestUtility);
  if (!source)
  {
    return;
  }
  if (pqEventSource* previous = d->Sources.value(fileExtension))
  {
    if (previous != source)
    {
      delete previous;
    }
  }
  source->setParent(this);
  d->Sources.insert(fileExtension, source);
}

//-----------------------------------------------------------------------------
QMap<QString, pqEventObserver*> pqTestUtility::eventObservers() const
{
  Q_D(const pqTestUtility);
  return d->Observers;
}

//-----------------------------------------------------------------------------
QMap<QString, pqEventSource*> pqTestUtility::eventSources() const
{
  Q_D(const pqTestUtility);
  return d->Sources;
}

//-----------------------------------------------------------------------------
bool pqTestUtility::recordTests(const QString& fileName)
{
  Q_D(pqTestUtility);
  if (this->isRecording())
  {
    qWarning() << "pqTestUtility::recordTests: already recording";
    return false;
  }
  // suffix() is the part after the last dot, so "a.b.xml" looks up "xml". The lookup comes before
  // the file is opened, so an unhandled suffix touches no file.
  pqEventObserver* observer = d->Observers.value(QFileInfo(fileName).suffix());
  if (!observer)
  {
    qCritical() << "pqTestUtility::recordTests: no macro writer for" << fileName;
    return false;
  }
  d->File.reset(new QSaveFile(fileName));
  if (!d->File->open(QIODevice::WriteOnly | QIODevice::Text))
  {
    qCritical() << "pqTestUtility::recordTests: cannot write" << fileName;
    // Without this, isRecording() would stay true after the failure.
    d->File.reset();
    return false;
  }
  d->Stream.reset(new QTextStream(d->File.data()));
  // Set before the observer gets the stream, so that whatever it writes is UTF-8.
  d->Stream->setCodec("UTF-8");
  d->Observer = observer;
  observer->setStream(d->Stream.data());
  connect(d->Translator, SIGNAL(recordEvent(const QString&, const QString&, const QString&, int)), observer,
    SLOT(onRecordEvent(const QString&, const QString&, const QString&, int)), Qt::UniqueConnection);
  // Started last: by now a command has an observer and a stream to go to.
  d->Translator->start();
  emit this->recordStarted();
  return true;
}

//-----------------------------------------------------------------------------
void pqTestUtility::stopRecords()
{
  Q_D(pqTestUtility);
  if (!d->File)
  {
    return;
  }
  // Translators may hold back a command until the event that caused it is
  // handled: let them record it.
  QCoreApplication::processEvents();
  // Only after the pending events, because a stopped translator drops the commands that reach it.
  d->Translator->stop();
  if (d->Observer)
  {
    disconnect(d->Translator, nullptr, d->Observer, nullptr);
    // Done while the stream still exists, so the observer can write as it lets go and keeps no
    // dangling pointer.
    d->Observer->setStream(nullptr);
  }
  // Buffered text must reach the file before commit(), and the stream must go before the file
  // does.
  d->Stream->flush();
  d->Stream.reset();
  // The macro replaces an older file only once it is complete.
  if (!d->File->commit())
  {
    qCritical() << "pqTestUtility::stopRecords: writing" << d->File->fileName() << "failed";
  }
  // Ends the recording for isRecording(), so a slot of recordStopped() can start the next one.
  d->File.reset();
  d->Observer = nullptr;
  emit this->recordStopped();
}

//-----------------------------------------------------------------------------
bool pqTestUtility::isRecording() const
{
  Q_D(const pqTestUtility);
  return d->File != nullptr;
}

//-----------------------------------------------------------------------------
bool pqTestUtility::playTests(const QString& fileName)
{
  Q_D(pqTestUtility);
  if (this->isPlaying())
  {
    qWarning() << "pqTestUtility::playTests: already playing";
    return false;
  }
  pqEventSource* source = d->Sources.value(QFileInfo(fileName).suffix());
  if (!source)
  {
    qCritical() << "pqTestUtility::playTests: no macro reader for" << fileName;
    return false;
  }
  // Fails before playStarted() goes out, so listeners see no start for a macro that could not be
  // loaded.
  if (!source->setContent(fileName))
  {
    return false;
  }
  emit this->playStarted(fileName);
  // Playing is not recorded.
  const bool wasRecording = d->Translator->isRecording();
  d->Translator->stop();
  const bool success = d->Dispatcher->playEvents(*source, *d->Player);
  // A translator that was idle before playing stays idle.
  if (wasRecording)
  {
    d->Translator->start();
  }
  emit this->playStopped(success);
  return success;
}

//-----------------------------------------------------------------------------
bool pqTestUtility::isPlaying() const
{
  Q_D(const pqTestUtility);
  return d->Dispatcher->isPlaying();
}

//-----------------------------------------------------------------------------
void pqTestUtility::recordTestsBySuffix(const QString& fileExtension)
{
  const QString fileName = QFileDialog::getSaveFileName(QApplication::activeWindow(), tr("Macro File Name"), QString(),
    tr("Macro Files (*.%1)").arg(fileExtension));
  if (fileName.isEmpty())
  {
    return;
  }
  const QString suffix = "." + fileExtension;
  // With "xml", "demo" becomes "demo.xml" and "demo.xml" stays as it is; recordTests() needs the
  // suffix to find the observer.
  this->recordTests(fileName.endsWith(suffix) ? fileName : fileName + suffix);
}

//-----------------------------------------------------------------------------
void pqTestUtility::openPlayerDialog()
{
  Q_D(pqTestUtility);
  QStringList patterns;
  // Sources for "py" and "xml" give the filter "*.py *.xml".
  for (const QString& extension : d->Sources.keys())
  {
    patterns << "*." + extension;
  }
  const QString fileName = QFileDialog::getOpenFileName(QApplication::activeWindow(), tr("Macro File Name"), QString(),
    tr("Macro Files (%1)").arg(patterns.join(" ")));
  if (!fileName.isEmpty())
  {
    this->playTests(fileName);
  }
}

//-----------------------------------------------------------------------------
void pqTestUtility::addObjectStateProperty(QObject* object, const QString& property)
{
  Q_D(pqTestUtility);
  if (!object || property.isEmpty())
  {
    return;
  }
  for (const QPair<QPointer<QObject>, QString>& entry : d->StateProperties)
  {
    // The entry of a destroyed object holds null, so a new object at the same address does not
    // match it.
    if (entry.first == object && entry.second == property)
    {
      return;
    }
  }
  d->StateProperties.append(qMakePair(QPointer<QObject>(object), property));
}

//-----------------------------------------------------------------------------
QStringList pqTestUtility::objectStateProperties() const
{
  Q_D(const pqTestUtility);
  QStringList properties;
  for (const QPair<QPointer<QObject>, QString>& entry : d->StateProperties)
  {
    // Entries of destroyed objects are skipped, not removed.
    if (entry.first)
    {
      // The path is worked out at each call, so it follows a renamed or moved object.
      properties << pqObjectNaming::GetName(*entry.first) + ":" + entry.second;
    }
  }
  return properties;
}
