#ifndef __qTarnelCoreIOManager_h
#define __qTarnelCoreIOManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QVariantMap>

class vtkCollection;
class vtkKSDLMessageCollection;
class qTarnelCoreIOManagerPrivate;

/// \brief Registry of the file readers and writers of the application.
///
/// The core application creates one manager at construction (no parent) and
/// loads the files of the command line through it. Readers and writers are
/// registered by the IO framework; with none registered every file is of type
/// "NoFile" and loading fails with a message.
class QTARNELBASEQTCORE_EXPORT qTarnelCoreIOManager : public QObject
{
  Q_OBJECT
  Q_PROPERTY(int defaultMaximumFileNameLength READ defaultMaximumFileNameLength WRITE setDefaultMaximumFileNameLength)
public:
  typedef QObject Superclass;
  typedef QString IOFileType;
  typedef QVariantMap IOProperties;

  explicit qTarnelCoreIOManager(QObject* parent = nullptr);
  ~qTarnelCoreIOManager() override;

  /// Longest file name, extension included, proposed when saving (1000 until set).
  int defaultMaximumFileNameLength() const;
  void setDefaultMaximumFileNameLength(int length);

  /// Type of the file, "NoFile" when no registered reader accepts it.
  Q_INVOKABLE virtual IOFileType fileType(const QString& fileName) const;

  /// Loads the file described by \a properties ("fileName") as \a fileType.
  /// Adds a message to \a userMessages and returns false when it cannot.
  virtual bool loadNodes(const IOFileType& fileType, const IOProperties& properties,
    vtkCollection* loadedNodes = nullptr, vtkKSDLMessageCollection* userMessages = nullptr);

protected:
  QScopedPointer<qTarnelCoreIOManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCoreIOManager);
  Q_DISABLE_COPY(qTarnelCoreIOManager);
};

#endif
