#ifndef qTarnelCoreIOManager_h
#define qTarnelCoreIOManager_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelIO.h"

#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QStringList>
#include <QVariantMap>

class vtkCollection;
class vtkKSDLMessageCollection;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLStorableNode;
class vtkKSDLStorageNode;
class vtkObject;
class qTarnelFileReader;
class qTarnelFileWriter;
class qTarnelIOOptions;
class qTarnelCoreIOManagerPrivate;

/// \brief Registry of the file readers and writers of the application.
///
/// Modules register their readers and writers (registerIO), which become
/// children of the manager. The manager tells which file type a file is and
/// which readers claim it (best confidence first), which writers can write a
/// node and in which formats; it loads files into the application's scene,
/// saves nodes and scenes, exports copies of nodes through a temporary scene,
/// and helps with file names. The application's scene is always the current
/// one of the core application; the manager keeps none of its own.
///
/// Every internal load goes through the two virtual loadNodes operations, so
/// a subclass that overrides them wraps all loading.
class QTARNELBASEQTCORE_EXPORT qTarnelCoreIOManager : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "createAndAddDefaultStorageNode, fileNameRegularExpression")
  Q_CLASSINFO("StaticMethods", "forceFileNameValidCharacters, completeTarnelWritableFileNameSuffix")
  Q_PROPERTY(QString defaultSceneFileType READ defaultSceneFileType WRITE setDefaultSceneFileType)
  Q_PROPERTY(int defaultMaximumFileNameLength READ defaultMaximumFileNameLength WRITE setDefaultMaximumFileNameLength)
public:
  typedef QObject Superclass;
  typedef qTarnelIO::IOFileType IOFileType;
  typedef qTarnelIO::IOProperties IOProperties;

  explicit qTarnelCoreIOManager(QObject* parent = nullptr);
  ~qTarnelCoreIOManager() override;

  // ---- Loading (virtual, in this order) ---------------------------------

  /// Loads the file of "fileName" (or each file of a "fileName" list) as
  /// \a fileType with the first reader of that type that claims the file and
  /// succeeds. The loaded nodes are added to \a loadedNodes, the readers'
  /// messages (prefixed "Loading <file> - ") to \a userMessages.
  Q_INVOKABLE virtual bool loadNodes(const qTarnelIO::IOFileType& fileType, const qTarnelIO::IOProperties& parameters,
    vtkCollection* loadedNodes = nullptr, vtkKSDLMessageCollection* userMessages = nullptr);
  /// Loads every request of the list, each with its own "fileType".
  virtual bool loadNodes(const QList<qTarnelIO::IOProperties>& files, vtkCollection* loadedNodes = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);

  // ---- Registry ---------------------------------------------------------

  /// Registers a reader or a writer; any non-null object becomes a child of the manager.
  void registerIO(qTarnelIO* io);
  /// Registered readers / writers, in registration order.
  const QList<qTarnelFileReader*>& readers() const;
  const QList<qTarnelFileWriter*>& writers() const;
  /// Registered readers / writers of \a fileType, in registration order.
  QList<qTarnelFileReader*> readers(const qTarnelIO::IOFileType& fileType) const;
  QList<qTarnelFileWriter*> writers(const qTarnelIO::IOFileType& fileType) const;
  Q_INVOKABLE int registeredFileReaderCount(qTarnelIO::IOFileType fileType) const;
  Q_INVOKABLE int registeredFileWriterCount(qTarnelIO::IOFileType fileType) const;
  /// First registered reader with this exact description, null when none.
  qTarnelFileReader* reader(const QString& readerDescription) const;
  /// The writer for \a object: the most confident one that lists the name
  /// filter \a extension (any when empty); the most confident one overall
  /// when none lists it; null when none accepts the object.
  qTarnelFileWriter* writer(vtkObject* object, const QString& extension = QString()) const;
  /// Options of the reader of that description, set up with the
  /// application's scene (the caller owns the result); null when none.
  qTarnelIOOptions* fileOptions(const QString& readerDescription) const;
  qTarnelIOOptions* fileWriterOptions(vtkObject* object, const QString& extension) const;

  // ---- Queries ----------------------------------------------------------

  /// File type of the most confident reader of \a file, "NoFile" when none claims it.
  /// (Virtual after the two loadNodes, so that tests and subclasses can stand in.)
  Q_INVOKABLE virtual qTarnelIO::IOFileType fileType(const QString& file) const;
  /// File types of the readers that claim \a file, best first (once per reader).
  Q_INVOKABLE QList<qTarnelIO::IOFileType> fileTypes(const QString& file) const;
  Q_INVOKABLE qTarnelIO::IOFileType fileTypeFromDescription(const QString& fileDescription) const;
  /// Descriptions of the readers that claim \a file, best first.
  Q_INVOKABLE QStringList fileDescriptions(const QString& file) const;
  Q_INVOKABLE QStringList fileDescriptionsByType(const qTarnelIO::IOFileType fileType) const;
  Q_INVOKABLE qTarnelIO::IOFileType fileWriterFileType(vtkObject* object, const QString& extension = QString()) const;
  Q_INVOKABLE QStringList fileWriterDescriptions(const qTarnelIO::IOFileType& fileType) const;
  /// Formats in which \a object can be written, best writer first, once each.
  Q_INVOKABLE QStringList fileWriterExtensions(vtkObject* object) const;
  /// Every extension that a storage node class of the scene writes / reads.
  Q_INVOKABLE QStringList allWritableFileExtensions() const;
  Q_INVOKABLE QStringList allReadableFileExtensions() const;
  /// Offers files given together to each reader; the first that claims some
  /// of them names itself in \a readerDescription.
  Q_INVOKABLE bool examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeEntry,
    QString& readerDescription, qTarnelIO::IOProperties& ioProperties) const;

  QString defaultSceneFileType() const;
  /// Longest file name, extension included, proposed when saving (1000 until set).
  int defaultMaximumFileNameLength() const;

  Q_INVOKABLE void emitNewFileLoaded(const QVariantMap& loadedFileParameters);
  Q_INVOKABLE void emitFileSaved(const QVariantMap& savedFileParameters);

  // ---- Loading shortcuts ------------------------------------------------

  /// Reads a scene file or bundle; \a clear replaces the scene's content.
  Q_INVOKABLE bool loadScene(const QString& fileName, bool clear = true,
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// Loads \a fileName with the file type of its most confident reader.
  Q_INVOKABLE bool loadFile(const QString& fileName, vtkKSDLMessageCollection* userMessages = nullptr);
  /// The first node loaded, null when none.
  vtkKSDLNode* loadNodesAndGetFirst(qTarnelIO::IOFileType fileType, const qTarnelIO::IOProperties& parameters,
    vtkKSDLMessageCollection* userMessages = nullptr);

  // ---- Saving and exporting ---------------------------------------------

  /// Writes one request ("fileName", optional "nodeID") with the writers of
  /// \a fileType that suit the file name, in \a scene (the application's when null).
  Q_INVOKABLE bool saveNodes(qTarnelIO::IOFileType fileType, const qTarnelIO::IOProperties& parameters,
    vtkKSDLMessageCollection* userMessages = nullptr, vtkKSDLScene* scene = nullptr);
  Q_INVOKABLE bool saveScene(const QString& fileName, QImage screenShot,
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// Writes copies of nodes ("nodeID", "fileName", "fileFormat" per map)
  /// through a temporary scene; the application's scene is only read.
  Q_INVOKABLE bool exportNodes(const QList<qTarnelIO::IOProperties>& parameterMaps, bool hardenTransforms,
    vtkKSDLMessageCollection* userMessages = nullptr);
  Q_INVOKABLE bool exportNodes(const QStringList& nodeIDs, const QStringList& fileNames,
    const qTarnelIO::IOProperties& commonParameterMap, bool hardenTransforms,
    vtkKSDLMessageCollection* userMessages = nullptr);
  /// Gives every storable node saved with the scene that has none its default storage node.
  Q_INVOKABLE void addDefaultStorageNodes();
  Q_INVOKABLE static vtkKSDLStorageNode* createAndAddDefaultStorageNode(vtkKSDLStorableNode* node);

  // ---- File names -------------------------------------------------------

  /// One to 255 allowed characters, followed by \a extension (regular
  /// expression text); not anchored.
  Q_INVOKABLE static QRegularExpression fileNameRegularExpression(const QString& extension = QString());
  /// \a filename without the characters a file name may not hold, trimmed.
  Q_INVOKABLE static QString forceFileNameValidCharacters(const QString& filename);
  /// \a filename shortened to \a maxLength (the default maximum when
  /// negative), its last \a extensionLength characters kept.
  Q_INVOKABLE QString forceFileNameMaxLength(const QString& filename, int extensionLength, int maxLength = -1) const;
  /// The longest extension of the formats of \a object that \a fileName ends with.
  Q_INVOKABLE QString extractKnownExtension(const QString& fileName, vtkObject* object) const;
  /// \a fileName without its known extension (repeated ones included).
  Q_INVOKABLE QString stripKnownExtension(const QString& fileName, vtkObject* object) const;
  /// The extension the node's storage node writes by default; "." when none.
  Q_INVOKABLE static QString completeTarnelWritableFileNameSuffix(vtkKSDLStorableNode* node);

public slots:
  void setDefaultSceneFileType(const QString& fileType);
  void setDefaultMaximumFileNameLength(int length);

signals:
  void newFileLoaded(const qTarnelIO::IOProperties& loadedFileParameters);
  void fileSaved(const qTarnelIO::IOProperties& savedFileParameters);

protected:
  QScopedPointer<qTarnelCoreIOManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCoreIOManager);
  Q_DISABLE_COPY(qTarnelCoreIOManager);
};

#endif
