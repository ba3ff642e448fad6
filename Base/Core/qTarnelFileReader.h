#ifndef qTarnelFileReader_h
#define qTarnelFileReader_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelIO.h"

#include <QFileInfo>
#include <QStringList>

class qTarnelFileReaderPrivate;

/// \brief Base of the file readers registered with the core IO manager.
///
/// A reader names the files it reads by Qt name filters (extensions()), claims
/// a file with a confidence (by default 0.5 + 0.01 x the length of the longest
/// matching pattern without its asterisks), reads it into the held scene
/// (load()) and reports the identifiers of the nodes it created (loadedNodes()).
class QTARNELBASEQTCORE_EXPORT qTarnelFileReader : public qTarnelIO
{
  Q_OBJECT
public:
  typedef qTarnelIO Superclass;
  explicit qTarnelFileReader(QObject* parent = nullptr);
  ~qTarnelFileReader() override;

  /// Qt name filters, each a label and its patterns in parentheses.
  /// Default: the one filter "*.*".
  Q_INVOKABLE virtual QStringList extensions() const;

  /// Whether the file is one of the reader's: by default when
  /// supportedNameFilters(file) is not empty.
  Q_INVOKABLE virtual bool canLoadFile(const QString& file) const;

  /// How well the reader can read the file; 0 when it cannot.
  Q_INVOKABLE virtual double canLoadFileConfidence(const QString& file) const;

  /// The name filters of extensions() that match \a fileName (an existing,
  /// readable regular file whose suffix holds no tilde), in order, once each.
  /// Matching is case-insensitive on the whole absolute path. When given,
  /// \a longestExtensionMatchPtr receives the length of the longest matching
  /// pattern once its asterisks are removed.
  Q_INVOKABLE QStringList supportedNameFilters(const QString& fileName, int* longestExtensionMatchPtr = nullptr) const;

  /// Reads the file of "fileName" into the scene. Default: clears the
  /// loaded nodes and returns false.
  Q_INVOKABLE virtual bool load(const qTarnelIO::IOProperties& properties);

  /// Identifiers of the nodes created by the last load.
  Q_INVOKABLE virtual QStringList loadedNodes() const;

  /// Looks at files offered together; a reader that claims some of them sets
  /// the entry that stands for them and the properties to load them with,
  /// and returns true. Default: false, nothing changed.
  Q_INVOKABLE virtual bool examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeFileInfo,
    qTarnelIO::IOProperties& ioProperties) const;

protected:
  virtual void setLoadedNodes(const QStringList& nodes);

  QScopedPointer<qTarnelFileReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelFileReader);
  Q_DISABLE_COPY(qTarnelFileReader);
};

#endif
