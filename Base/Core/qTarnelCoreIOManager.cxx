/*
 * Keeps the registered file readers and writers and routes load, save and export requests to them.
 * A load asks the readers of the requested file type in turn until one succeeds, then announces
 * the result by signal and can hand the loaded nodes back. A save ranks the writers by how well
 * they fit the file name and tries them in that order. An export copies each node into a temporary
 * scene, hardens its transform there if asked, and goes through the same save path. Readers and
 * writers remember the last scene they were given, so it is set again before each use.
 */
#include "qTarnelCoreIOManager.h"

#include <tarnelFileReplacement.h>
#include <tarnelNrrdHeaderText.h>

#include "qTarnelCoreApplication.h"
#include "qTarnelFileReader.h"
#include "qTarnelFileWriter.h"
#include "qTarnelIOOptions.h"

#include <ctkUtils.h>

#include <vtkDataFileFormatHelper.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkCollection.h>
#include <vtkGeneralTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRegExp>

#include <algorithm>

namespace
{
// Stands in for a file type when no reader or writer fits. It is passed on like an ordinary type,
// so the load or save that receives it finds no matching reader or writer and reports the failure
// itself.
const char* const NoFileType = "NoFile";
// This type gets special treatment twice: loading it can leave the scene marked as unmodified, and
// saving it may succeed without reporting any written node.
const char* const SceneFileType = "SceneFile";
// Path separators, colons, quotes and letters outside ASCII are not in the set. The pattern has no
// anchors, so it can also match just a part of a longer text.
const char* const FileNameCharacters = "[A-Za-z0-9\\ \\-\\_\\.\\(\\)\\$\\!\\~\\#\\'\\%\\^\\{\\}]{1,255}";

// Pairs a reader or writer with its answer for one file or object, so that each is asked for its
// confidence once and not again during sorting. The pointer is borrowed.
template <typename T>
struct RankedIO
{
  T* IO;
  double Confidence;
};

/// Sorts by confidence, highest first; equal ones keep their order.
template <typename T>
void sortByConfidence(QList<RankedIO<T>>& list)
{
  // With confidences A 0.5, B 0.9 and C 0.5 the result is B, A, C. The callers fill the list in
  // registration order, so that order settles ties.
  std::stable_sort(list.begin(), list.end(),
    [](const RankedIO<T>& a, const RankedIO<T>& b) { return a.Confidence > b.Confidence; });
}

QStringList toStringList(const QVariant& value)
{
  // A plain string becomes a list with one element and a missing value an empty list, which lets
  // loadNodes() treat a single "name" like a list of names.
  return value.toStringList();
}

bool isFileNameList(const QVariant& value)
{
  // The stored type is compared instead of asking whether the value converts to a list, because a
  // plain string converts too. loadNodes() would then take each single file name for a list and
  // call itself without end.
  return value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList;
}
/// Hardens the world transform of the node's parent into its copy in the
/// temporary scene, through a transform node of that scene. False (told to
/// the user) when it cannot: the copy is then not written.
bool HardenOnCopy(vtkKSDLTransformableNode* transformableNode, vtkKSDLTransformableNode* copy,
  vtkKSDLScene* temporaryScene, const QString& nodeName, const std::string& exportError,
  vtkKSDLMessageCollection* userMessages)
{
  vtkKSDLTransformNode* parentTransformNode = transformableNode->GetParentTransformNode();
  // Without a parent transform the node is already in world coordinates, so there is nothing to
  // harden and the copy can be written as it is.
  if (!parentTransformNode)
  {
    return true;
  }
  vtkNew<vtkGeneralTransform> transformFromWorld;
  parentTransformNode->GetTransformFromWorld(transformFromWorld);
  vtkKSDLTransformNode* temporaryTransformNode =
    vtkKSDLTransformNode::SafeDownCast(temporaryScene->AddNewNodeByClass("vtkKSDLTransformNode"));
  if (!temporaryTransformNode)
  {
    qCritical() << Q_FUNC_INFO << "Unable to add a transform node to temporary scene";
    if (userMessages)
    {
      userMessages->AddError(exportError);
    }
    return false;
  }
  if (parentTransformNode->IsTransformToWorldLinear())
  {
    // A linear transform to world is handed on as a matrix: a general
    // transform, even of linear parts, counts as non-linear, which a
    // volume cannot take, and the copy was written as it was.
    vtkNew<vtkMatrix4x4> matrixToWorld;
    parentTransformNode->GetMatrixTransformToWorld(matrixToWorld);
    temporaryTransformNode->SetMatrixTransformToParent(matrixToWorld);
  }
  else
  {
    // The temporary transform node has no parent of its own, so its parent space is the world.
    // That is why a from-world transform fits here as from-parent, and the to-world matrix above
    // as to-parent.
    temporaryTransformNode->SetAndObserveTransformFromParent(transformFromWorld);
  }
  copy->SetAndObserveTransformNodeID(temporaryTransformNode->GetID());
  if (!copy->HardenTransform())
  {
    // Not written rather than written in the node's own coordinates.
    qCritical() << Q_FUNC_INFO << "failed: the transform of" << nodeName << "cannot be hardened";
    if (userMessages)
    {
      userMessages->AddError(qTarnelCoreIOManager::tr(
        "The transform of %1 cannot be hardened (a non-linear transform on a node that takes only linear "
        "ones).")
                               .arg(nodeName)
                               .toStdString());
      userMessages->AddError(exportError);
    }
    return false;
  }
  return true;
}
/// Adds to \a userMessages each of \a reasons it does not list yet.
void AddUnlistedMessages(vtkKSDLMessageCollection* reasons, vtkKSDLMessageCollection* userMessages)
{
  // Either collection may be null; the loop then ends before its first pass.
  for (int index = 0; userMessages && reasons && index < reasons->GetNumberOfMessages(); ++index)
  {
    const unsigned long type = reasons->GetNthMessageType(index);
    const std::string text = reasons->GetNthMessageText(index);
    bool listed = false;
    for (int known = 0; known < userMessages->GetNumberOfMessages() && !listed; ++known)
    {
      // Type and text must both agree, so a warning and an error with the same wording are both
      // kept.
      listed = userMessages->GetNthMessageType(known) == type && userMessages->GetNthMessageText(known) == text;
    }
    if (!listed)
    {
      userMessages->AddMessage(type, text);
    }
  }
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelCoreIOManagerPrivate
{
  Q_DECLARE_PUBLIC(qTarnelCoreIOManager);

public:
  explicit qTarnelCoreIOManagerPrivate(qTarnelCoreIOManager& object)
    : q_ptr(&object)
  {
  }

  /// The application's scene, asked of the core application every time.
  vtkKSDLScene* currentScene() const;

  /// Readers claiming \a file, best first.
  QList<qTarnelFileReader*> readersForFile(const QString& file) const;
  /// Writers of \a fileType suited to the request's file name: those naming
  /// the extension first, catch-all ones last.
  QList<qTarnelFileWriter*> writersToSave(const QString& fileType, const QVariantMap& parameters,
    vtkKSDLScene* scene) const;
  // File extensions of the storage node classes registered in the application's scene, for writing
  // or for reading, each listed once. Without a scene the result is empty and a warning is logged.
  QStringList storageNodeExtensions(bool writable) const;
  /// Readers and writers that still hold \a scene (a temporary export scene)
  /// get the application's scene instead, so that it is released with its copies.
  void releaseScene(vtkKSDLScene* scene);
  /// After a failed save of \a node: its storage node \a before the save
  /// gets back the file names and settings kept in \a settings; a storage
  /// node the failed save made (there was none before) names no file.
  static void restoreStorageNode(vtkKSDLStorableNode* node, bool hadStorageNode, vtkKSDLStorageNode* before,
    vtkKSDLStorageNode* settings);

  qTarnelCoreIOManager* q_ptr;
  // Both lists hold plain pointers in registration order. The objects are made children of the
  // manager in registerIO(), so Qt deletes them along with it.
  QList<qTarnelFileReader*> Readers;
  QList<qTarnelFileWriter*> Writers;
  QString DefaultSceneFileType;
  // Used by forceFileNameMaxLength() when its caller passes a negative length.
  int DefaultMaximumFileNameLength = 1000;
};

//-----------------------------------------------------------------------------
vtkKSDLScene* qTarnelCoreIOManagerPrivate::currentScene() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Null while there is no core application, so callers have to be ready for a missing scene.
  return app ? app->ksdlScene() : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerPrivate::restoreStorageNode(vtkKSDLStorableNode* node, bool hadStorageNode,
  vtkKSDLStorageNode* before, vtkKSDLStorageNode* settings)
{
  vtkKSDLStorageNode* now = node ? node->GetStorageNode() : nullptr;
  if (!now)
  {
    return;
  }
  // The node still has the storage node it had before, so its saved content is copied back. If the
  // node now uses a different storage node although it had one before, neither branch applies and
  // it is left alone.
  if (now == before && settings)
  {
    now->CopyContent(settings, true);
  }
  else if (!hadStorageNode)
  {
    // StartModify() and EndModify() bundle the two changes, so observers are notified once and do
    // not see a state with the name cleared but the list still filled.
    const int wasModifying = now->StartModify();
    now->SetFileName(nullptr);
    now->ResetFileNameList();
    now->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
QList<qTarnelFileReader*> qTarnelCoreIOManagerPrivate::readersForFile(const QString& file) const
{
  // The readers asked about one file (as the Add Data dialog lists it) look
  // at one read of a NRRD header.
  const tarnel::NrrdHeaderLoad headerLoad;
  QList<RankedIO<qTarnelFileReader>> ranked;
  for (qTarnelFileReader* reader : this->Readers)
  {
    const double confidence = reader->canLoadFileConfidence(file);
    // A confidence of zero or less means the reader does not claim the file. Answers of 0.5, 0 and
    // 0.9 therefore leave two readers, with the third one first.
    if (confidence > 0.0)
    {
      ranked << RankedIO<qTarnelFileReader>{ reader, confidence };
    }
  }
  sortByConfidence(ranked);
  QList<qTarnelFileReader*> result;
  for (const RankedIO<qTarnelFileReader>& entry : ranked)
  {
    result << entry.IO;
  }
  return result;
}

//-----------------------------------------------------------------------------
QList<qTarnelFileWriter*> qTarnelCoreIOManagerPrivate::writersToSave(const QString& fileType,
  const QVariantMap& parameters, vtkKSDLScene* scene) const
{
  const QString fileName = parameters.value("fileName").toString();
  const QString nodeID = parameters.value("nodeID").toString();
  // Stays null when no ID is given or the ID is not found. The writers are then asked for their
  // extensions without a node, and the search still goes on.
  vtkKSDLNode* node = nullptr;
  if (!nodeID.isEmpty() && scene)
  {
    node = scene->GetNodeByID(nodeID.toUtf8().constData());
    if (!node)
    {
      qWarning() << Q_FUNC_INFO << "warning: Unable to find node with ID" << nodeID << "in the given scene.";
    }
  }
  // The patterns are matched against the whole path. This works because the wildcard "*" also
  // covers slashes, so "*.nrrd" matches "/tmp/a.nrrd".
  const QString absolutePath = QFileInfo(fileName).absoluteFilePath();
  QList<qTarnelFileWriter*> specific;
  QList<qTarnelFileWriter*> catchAll;
  for (qTarnelFileWriter* writer : this->Writers)
  {
    if (writer->fileType() != fileType)
    {
      continue;
    }
    QStringList matchingNameFilters;
    for (const QString& nameFilter : writer->extensions(node))
    {
      for (QString extension : ctk::nameFilterToExtensions(nameFilter))
      {
        // An extension such as ".nrrd" would have to equal the complete path to match exactly.
        // With the star in front it matches at the end of the path.
        if (!extension.startsWith('*'))
        {
          extension.prepend('*');
        }
        QRegExp regExp(extension, Qt::CaseInsensitive, QRegExp::Wildcard);
        if (regExp.exactMatch(absolutePath))
        {
          matchingNameFilters << nameFilter;
          // One matching extension is enough for a filter; going on would list the same filter
          // several times.
          break;
        }
      }
    }
    for (const QString& nameFilter : matchingNameFilters)
    {
      // A filter that accepts every name says little about the format, so its writer goes to the
      // fallback list. For "a.nrrd", a writer offering both "NRRD (*.nrrd)" and "All (*)" lands in
      // both lists.
      if (nameFilter.contains("*.*") || nameFilter.contains("(*)"))
      {
        if (!catchAll.contains(writer))
        {
          catchAll << writer;
        }
      }
      else if (!specific.contains(writer))
      {
        specific << writer;
      }
    }
  }
  QList<qTarnelFileWriter*> result = specific;
  for (qTarnelFileWriter* writer : catchAll)
  {
    // Writers already listed as specific are skipped, so none is tried twice by saveNodes() and
    // the better position is the one that counts.
    if (!result.contains(writer))
    {
      result << writer;
    }
  }
  return result;
}

//-----------------------------------------------------------------------------
QStringList qTarnelCoreIOManagerPrivate::storageNodeExtensions(bool writable) const
{
  QStringList extensions;
  vtkKSDLScene* scene = this->currentScene();
  if (!scene)
  {
    qWarning() << (writable ? "allWritableFileExtensions: manager has no scene defined"
                            : "allReadableFileExtensions: manager has no scene defined");
    return extensions;
  }
  for (int i = 0; i < scene->GetNumberOfRegisteredNodeClasses(); ++i)
  {
    // The registry holds node classes of all kinds; the cast gives null for those that are not
    // storage nodes.
    vtkKSDLStorageNode* storageNode = vtkKSDLStorageNode::SafeDownCast(scene->GetNthRegisteredNodeClass(i));
    if (!storageNode)
    {
      continue;
    }
    vtkNew<vtkStringArray> fileExtensions;
    vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(
      writable ? storageNode->GetSupportedWriteFileTypes() : storageNode->GetSupportedReadFileTypes(), fileExtensions);
    for (vtkIdType j = 0; j < fileExtensions->GetNumberOfValues(); ++j)
    {
      extensions << QString::fromStdString(fileExtensions->GetValue(j));
    }
  }
  // Different storage classes can support the same extension. The first occurrence is kept, so the
  // order follows class registration.
  extensions.removeDuplicates();
  return extensions;
}

//-----------------------------------------------------------------------------
void qTarnelCoreIOManagerPrivate::releaseScene(vtkKSDLScene* scene)
{
  vtkKSDLScene* applicationScene = this->currentScene();
  for (qTarnelFileWriter* writer : this->Writers)
  {
    // Only holders of this very scene are changed; a reader or writer working on another scene
    // keeps it.
    if (writer->ksdlScene() == scene)
    {
      writer->setKSDLScene(applicationScene);
    }
  }
  for (qTarnelFileReader* reader : this->Readers)
  {
    if (reader->ksdlScene() == scene)
    {
      reader->setKSDLScene(applicationScene);
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelCoreIOManager::qTarnelCoreIOManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCoreIOManagerPrivate(*this))
{
  qTarnelIO::registerMetaTypes();
}

//-----------------------------------------------------------------------------
qTarnelCoreIOManager::~qTarnelCoreIOManager() = default;

//-----------------------------------------------------------------------------
// Registry

void qTarnelCoreIOManager::registerIO(qTarnelIO* io)
{
  // Takes ownership of the object by making the manager its parent; null is ignored. The order of
  // registration matters later: it decides ties between equal confidences and the order in which
  // readers of one type are tried.
  Q_D(qTarnelCoreIOManager);
  if (!io)
  {
    return;
  }
  if (qTarnelFileWriter* writer = qobject_cast<qTarnelFileWriter*>(io))
  {
    d->Writers << writer;
  }
  else if (qTarnelFileReader* reader = qobject_cast<qTarnelFileReader*>(io))
  {
    d->Readers << reader;
  }
  io->setParent(this);
}

const QList<qTarnelFileReader*>& qTarnelCoreIOManager::readers() const
{
  // Returns a reference to the live list, which a later registerIO() changes. The overload taking
  // a file type builds a separate list instead.
  Q_D(const qTarnelCoreIOManager);
  return d->Readers;
}

const QList<qTarnelFileWriter*>& qTarnelCoreIOManager::writers() const
{
  Q_D(const qTarnelCoreIOManager);
  return d->Writers;
}

QList<qTarnelFileReader*> qTarnelCoreIOManager::readers(const qTarnelIO::IOFileType& fileType) const
{
  Q_D(const qTarnelCoreIOManager);
  QList<qTarnelFileReader*> result;
  for (qTarnelFileReader* reader : d->Readers)
  {
    if (reader->fileType() == fileType)
    {
      result << reader;
    }
  }
  return result;
}

QList<qTarnelFileWriter*> qTarnelCoreIOManager::writers(const qTarnelIO::IOFileType& fileType) const
{
  Q_D(const qTarnelCoreIOManager);
  QList<qTarnelFileWriter*> result;
  for (qTarnelFileWriter* writer : d->Writers)
  {
    if (writer->fileType() == fileType)
    {
      result << writer;
    }
  }
  return result;
}

int qTarnelCoreIOManager::registeredFileReaderCount(qTarnelIO::IOFileType fileType) const
{
  return this->readers(fileType).count();
}

int qTarnelCoreIOManager::registeredFileWriterCount(qTarnelIO::IOFileType fileType) const
{
  return this->writers(fileType).count();
}

qTarnelFileReader* qTarnelCoreIOManager::reader(const QString& readerDescription) const
{
  Q_D(const qTarnelCoreIOManager);
  // The description serves as the key of a reader. If two readers share one, the reader registered
  // first is found and the other cannot be reached this way.
  for (qTarnelFileReader* reader : d->Readers)
  {
    if (reader->description() == readerDescription)
    {
      return reader;
    }
  }
  return nullptr;
}

qTarnelFileWriter* qTarnelCoreIOManager::writer(vtkObject* object, const QString& extension) const
{
  Q_D(const qTarnelCoreIOManager);
  // Two candidates are tracked in one pass: the most confident writer overall, and the most
  // confident one that also lists the extension. With A at 0.5 listing it and B at 0.9 not listing
  // it, A is returned; if neither lists it, B is. The result is null only when no writer accepts
  // the object.
  qTarnelFileWriter* bestWriter = nullptr;
  double bestConfidence = 0.0;
  qTarnelFileWriter* bestMatchingWriter = nullptr;
  double bestMatchingConfidence = 0.0;
  for (qTarnelFileWriter* writer : d->Writers)
  {
    const double confidence = writer->canWriteObjectConfidence(object);
    if (confidence <= 0.0)
    {
      continue;
    }
    if (confidence > bestConfidence)
    {
      bestWriter = writer;
      bestConfidence = confidence;
    }
    // The extension has to equal a complete entry of the writer's list, such as "NRRD (*.nrrd)"; a
    // bare ".nrrd" does not match that entry. The strict comparison lets the writer registered
    // first win a tie.
    if ((extension.isEmpty() || writer->extensions(object).contains(extension)) && confidence > bestMatchingConfidence)
    {
      bestMatchingWriter = writer;
      bestMatchingConfidence = confidence;
    }
  }
  return bestMatchingWriter ? bestMatchingWriter : bestWriter;
}

qTarnelIOOptions* qTarnelCoreIOManager::fileOptions(const QString& readerDescription) const
{
  Q_D(const qTarnelCoreIOManager);
  qTarnelFileReader* reader = this->reader(readerDescription);
  if (!reader)
  {
    return nullptr;
  }
  // The reader may still hold a scene from earlier work, so it gets the current one before its
  // options are handed out.
  reader->setKSDLScene(d->currentScene());
  return reader->options();
}

qTarnelIOOptions* qTarnelCoreIOManager::fileWriterOptions(vtkObject* object, const QString& extension) const
{
  Q_D(const qTarnelCoreIOManager);
  qTarnelFileWriter* writer = this->writer(object, extension);
  if (!writer)
  {
    return nullptr;
  }
  // The writer may come from the fallback in writer(), so options can be returned even if no
  // writer lists the extension.
  writer->setKSDLScene(d->currentScene());
  return writer->options();
}

//-----------------------------------------------------------------------------
// Queries

qTarnelIO::IOFileType qTarnelCoreIOManager::fileType(const QString& file) const
{
  // The types arrive ordered by confidence, so the first belongs to the reader that claims the
  // file most strongly.
  const QList<qTarnelIO::IOFileType> types = this->fileTypes(file);
  return types.isEmpty() ? QString(NoFileType) : types.first();
}

QList<qTarnelIO::IOFileType> qTarnelCoreIOManager::fileTypes(const QString& file) const
{
  Q_D(const qTarnelCoreIOManager);
  QList<qTarnelIO::IOFileType> types;
  for (qTarnelFileReader* reader : d->readersForFile(file))
  {
    // One entry is added per claiming reader, so a type appears twice when two readers of that
    // type claim the file. The list runs parallel to the one from fileDescriptions().
    types << reader->fileType();
  }
  return types;
}

qTarnelIO::IOFileType qTarnelCoreIOManager::fileTypeFromDescription(const QString& fileDescription) const
{
  qTarnelFileReader* reader = this->reader(fileDescription);
  return reader ? reader->fileType() : QString(NoFileType);
}

QStringList qTarnelCoreIOManager::fileDescriptions(const QString& file) const
{
  Q_D(const qTarnelCoreIOManager);
  QStringList descriptions;
  for (qTarnelFileReader* reader : d->readersForFile(file))
  {
    descriptions << reader->description();
  }
  return descriptions;
}

QStringList qTarnelCoreIOManager::fileDescriptionsByType(const qTarnelIO::IOFileType fileType) const
{
  QStringList descriptions;
  for (qTarnelFileReader* reader : this->readers(fileType))
  {
    descriptions << reader->description();
  }
  return descriptions;
}

qTarnelIO::IOFileType qTarnelCoreIOManager::fileWriterFileType(vtkObject* object, const QString& extension) const
{
  qTarnelFileWriter* writer = this->writer(object, extension);
  return writer ? writer->fileType() : QString(NoFileType);
}

QStringList qTarnelCoreIOManager::fileWriterDescriptions(const qTarnelIO::IOFileType& fileType) const
{
  QStringList descriptions;
  for (qTarnelFileWriter* writer : this->writers(fileType))
  {
    descriptions << writer->description();
  }
  return descriptions;
}

QStringList qTarnelCoreIOManager::fileWriterExtensions(vtkObject* object) const
{
  Q_D(const qTarnelCoreIOManager);
  QList<RankedIO<qTarnelFileWriter>> ranked;
  for (qTarnelFileWriter* writer : d->Writers)
  {
    const double confidence = writer->canWriteObjectConfidence(object);
    if (confidence > 0.0)
    {
      ranked << RankedIO<qTarnelFileWriter>{ writer, confidence };
    }
  }
  sortByConfidence(ranked);
  QStringList extensions;
  for (const RankedIO<qTarnelFileWriter>& entry : ranked)
  {
    // Extensions of the most confident writer come first. Because removing duplicates keeps the
    // first occurrence, an extension shared by two writers stays at the place of the better one.
    extensions << entry.IO->extensions(object);
  }
  extensions.removeDuplicates();
  return extensions;
}

QStringList qTarnelCoreIOManager::allWritableFileExtensions() const
{
  Q_D(const qTarnelCoreIOManager);
  return d->storageNodeExtensions(true);
}

QStringList qTarnelCoreIOManager::allReadableFileExtensions() const
{
  Q_D(const qTarnelCoreIOManager);
  return d->storageNodeExtensions(false);
}

bool qTarnelCoreIOManager::examineFileInfoList(QFileInfoList& fileInfoList, QFileInfo& archetypeEntry,
  QString& readerDescription, qTarnelIO::IOProperties& ioProperties) const
{
  Q_D(const qTarnelCoreIOManager);
  // The first reader that accepts the list wins, in registration order and without comparing
  // confidences. When none does, readerDescription keeps the caller's value.
  for (qTarnelFileReader* reader : d->Readers)
  {
    if (reader->examineFileInfoList(fileInfoList, archetypeEntry, ioProperties))
    {
      readerDescription = reader->description();
      return true;
    }
  }
  return false;
}

QString qTarnelCoreIOManager::defaultSceneFileType() const
{
  Q_D(const qTarnelCoreIOManager);
  return d->DefaultSceneFileType;
}

void qTarnelCoreIOManager::setDefaultSceneFileType(const QString& fileType)
{
  Q_D(qTarnelCoreIOManager);
  d->DefaultSceneFileType = fileType;
}

int qTarnelCoreIOManager::defaultMaximumFileNameLength() const
{
  Q_D(const qTarnelCoreIOManager);
  return d->DefaultMaximumFileNameLength;
}

void qTarnelCoreIOManager::setDefaultMaximumFileNameLength(int length)
{
  Q_D(qTarnelCoreIOManager);
  d->DefaultMaximumFileNameLength = length;
}

void qTarnelCoreIOManager::emitNewFileLoaded(const QVariantMap& loadedFileParameters)
{
  emit this->newFileLoaded(loadedFileParameters);
}

void qTarnelCoreIOManager::emitFileSaved(const QVariantMap& savedFileParameters)
{
  emit this->fileSaved(savedFileParameters);
}

//-----------------------------------------------------------------------------
// Loading

bool qTarnelCoreIOManager::loadNodes(const qTarnelIO::IOFileType& fileType, const qTarnelIO::IOProperties& parameters,
  vtkCollection* loadedNodes, vtkKSDLMessageCollection* userMessages)
{
  Q_D(qTarnelCoreIOManager);

  const QVariant fileNameValue = parameters.value("fileName");
  // A list of files is split into one call per file. Each call gets a copy of the parameters with
  // a single string as "fileName", which is what ends the recursion. An empty list counts as
  // success.
  if (isFileNameList(fileNameValue))
  {
    const QStringList fileNames = toStringList(fileNameValue);
    const QStringList names = toStringList(parameters.value("name"));
    bool success = true;
    for (int i = 0; i < fileNames.count(); ++i)
    {
      qTarnelIO::IOProperties fileParameters = parameters;
      fileParameters["fileName"] = fileNames.at(i);
      if (!names.isEmpty())
      {
        // When there are fewer names than files the last name is repeated: files a, b, c with
        // names X, Y are loaded as X, Y, Y.
        fileParameters["name"] = i < names.count() ? names.at(i) : names.last();
      }
      // The call stands before "&& success" so that it runs even after an earlier failure. The
      // other way round, one bad file would keep the remaining ones from being loaded.
      success = this->loadNodes(fileType, fileParameters, loadedNodes, userMessages) && success;
    }
    return success;
  }

  // One load of one file: the readers asked below, and the read, share one
  // read of a NRRD header from disk.
  const tarnel::NrrdHeaderLoad headerLoad;
  qTarnelIO::IOProperties loadedFileParameters = parameters;
  loadedFileParameters["fileType"] = fileType;

  const QString fileName = fileNameValue.toString();
  // Remembered so that the failure branch can tell whether some reader has already explained the
  // problem.
  const int numberOfMessagesBefore = userMessages ? userMessages->GetNumberOfMessages() : 0;
  const QString prefix = tr("Loading %1").arg(fileName) + " - ";
  const std::string prefixText = prefix.toStdString();

  // A scene file (or bundle) read into a scene the user has not changed
  // leaves it unchanged: the scene is what the file holds. Data files add
  // to the scene what no scene file holds yet, which Save Data offers to
  // write (and closing asks about).
  vtkKSDLScene* targetScene = d->currentScene();
  // Counts as modified when there is no scene, when it already had changes, or when the file is
  // not a scene. The flag must be taken before the load, since loading itself modifies the scene.
  const bool sceneModifiedBefore =
    !targetScene || targetScene->GetModifiedSinceRead() || fileType != QLatin1String(SceneFileType);

  bool success = false;
  QStringList nodeIDs;
  // Readers of one type are tried in registration order; their confidence serves only as a yes or
  // no here, not as a ranking.
  for (qTarnelFileReader* reader : this->readers(fileType))
  {
    QElapsedTimer timer;
    timer.start();
    // The collection belongs to the reader and may hold messages from an earlier file, which would
    // otherwise be reported again under this file's name.
    reader->userMessages()->ClearMessages();
    reader->setKSDLScene(d->currentScene());
    if (!(reader->canLoadFileConfidence(fileName) > 0.0))
    {
      continue;
    }
    const bool loaded = reader->load(parameters);
    // Messages are passed on whether or not the load worked, so the user also sees why a reader
    // failed when a later one succeeds.
    if (userMessages)
    {
      userMessages->AddMessages(reader->userMessages(), prefixText);
    }
    if (loaded)
    {
      qDebug() << reader->description() << "Reader has successfully read the file" << fileName
               << QString("[%1s]").arg(timer.elapsed() / 1000.0, 0, 'f', 2);
      nodeIDs = reader->loadedNodes();
      success = true;
      break;
    }
  }

  if (!success)
  {
    qWarning() << Q_FUNC_INFO << "failed: no reader loaded" << fileName << "as" << fileType;
    // The general error is added only when no reader left a message of its own, so a specific
    // reason is not followed by a vague one.
    if (userMessages && userMessages->GetNumberOfMessages() == numberOfMessagesBefore)
    {
      // A file that is not there (a recent file since moved or deleted) is
      // named as such, not as one that failed to load.
      const bool missing = !fileName.isEmpty() && !fileName.contains("://") && !QFileInfo::exists(fileName);
      // Names containing "://" are not looked up on disk, so a URL gets the general wording rather
      // than "File not found".
      userMessages->AddError(
        (missing ? tr("File not found: %1").arg(fileName) : tr("%1 load failed.").arg(prefix)).toStdString());
    }
  }

  // The signal is sent after a failure as well, then with an empty "nodeIDs" list. Its map is the
  // request extended by "fileType" and "nodeIDs".
  loadedFileParameters["nodeIDs"] = nodeIDs;
  emit this->newFileLoaded(loadedFileParameters);
  // The mark is reset after the signal, so changes made by directly connected slots are covered
  // too. A false sceneModifiedBefore also implies that targetScene is not null, which makes the
  // call below valid, and the comparison skips the reset if the application has switched scenes
  // meanwhile.
  if (success && !sceneModifiedBefore && targetScene == d->currentScene())
  {
    targetScene->ResetModifiedSinceRead();
  }

  // Nodes are appended to the caller's collection, which is not cleared first; loading a list of
  // files relies on this to gather all nodes in one place. An ID that is not found is logged and
  // skipped without changing the result.
  if (loadedNodes)
  {
    vtkKSDLScene* scene = d->currentScene();
    for (const QString& nodeID : nodeIDs)
    {
      vtkKSDLNode* node = scene ? scene->GetNodeByID(nodeID.toUtf8().constData()) : nullptr;
      if (!node)
      {
        qWarning() << Q_FUNC_INFO << " error: cannot find node by ID " << nodeID;
        continue;
      }
      loadedNodes->AddItem(node);
    }
  }
  return success;
}

bool qTarnelCoreIOManager::loadNodes(const QList<qTarnelIO::IOProperties>& files, vtkCollection* loadedNodes,
  vtkKSDLMessageCollection* userMessages)
{
  bool success = true;
  for (const qTarnelIO::IOProperties& fileProperties : files)
  {
    const int numberOfMessagesBefore = userMessages ? userMessages->GetNumberOfMessages() : 0;
    // As with a list of file names, the load comes before "&& success" so that all files are
    // attempted and one failure still makes the result false.
    success = this->loadNodes(fileProperties.value("fileType").toString(), fileProperties, loadedNodes, userMessages) &&
              success;
    // The separator is added only after a file that produced messages, so files loaded silently
    // leave no empty sections.
    if (userMessages && userMessages->GetNumberOfMessages() > numberOfMessagesBefore)
    {
      userMessages->AddSeparator();
    }
  }
  return success;
}

bool qTarnelCoreIOManager::loadScene(const QString& fileName, bool clear, vtkKSDLMessageCollection* userMessages)
{
  qTarnelIO::IOProperties properties;
  properties["fileName"] = fileName;
  properties["clear"] = clear;
  return this->loadNodes(QString(SceneFileType), properties, nullptr, userMessages);
}

bool qTarnelCoreIOManager::loadFile(const QString& fileName, vtkKSDLMessageCollection* userMessages)
{
  // The readers that tell the file's type look at the header the load reads.
  const tarnel::NrrdHeaderLoad headerLoad;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = fileName;
  // A file that no reader claims gets the "NoFile" type, and loadNodes() then reports the failure
  // to the user.
  return this->loadNodes(this->fileType(fileName), properties, nullptr, userMessages);
}

vtkKSDLNode* qTarnelCoreIOManager::loadNodesAndGetFirst(qTarnelIO::IOFileType fileType,
  const qTarnelIO::IOProperties& parameters, vtkKSDLMessageCollection* userMessages)
{
  vtkNew<vtkCollection> loadedNodes;
  this->loadNodes(fileType, parameters, loadedNodes, userMessages);
  // The result of the load is not consulted, so for a list of files the first loaded node is
  // returned even if others failed. The collection releases its references on return; the node
  // lives on in the scene, and the caller receives a borrowed pointer or null.
  return loadedNodes->GetNumberOfItems() > 0 ? vtkKSDLNode::SafeDownCast(loadedNodes->GetItemAsObject(0)) : nullptr;
}

//-----------------------------------------------------------------------------
// Saving and exporting

bool qTarnelCoreIOManager::saveNodes(qTarnelIO::IOFileType fileType, const qTarnelIO::IOProperties& parameters,
  vtkKSDLMessageCollection* userMessages, vtkKSDLScene* scene)
{
  Q_D(qTarnelCoreIOManager);
  // exportNodes() passes its temporary scene here; with null the node ID is looked up in the
  // application's scene.
  if (!scene)
  {
    scene = d->currentScene();
  }

  const QVariant fileNameValue = parameters.value("fileName");
  // Malformed requests are mistakes of the calling code, so these two checks write to the log and
  // add nothing to userMessages.
  if (!parameters.contains("fileName") || !fileNameValue.canConvert<QString>())
  {
    qCritical() << Q_FUNC_INFO << "failed: \"fileName\" must be included as a string parameter.";
    return false;
  }
  const QString fileName = fileNameValue.toString();
  if (fileName.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << "failed: \"fileName\" parameter must not be empty.";
    return false;
  }

  // Writers are looked up before the folder is created, so a request that no writer can serve
  // leaves no new directory behind.
  const QList<qTarnelFileWriter*> writers = d->writersToSave(fileType, parameters, scene);
  if (writers.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << "error: No writer found to write file" << fileName << "of type" << fileType;
    if (userMessages)
    {
      userMessages->AddError(tr("No writer found to write file %1 of type %2.").arg(fileName, fileType).toStdString());
    }
    return false;
  }

  const QFileInfo fileInfo(fileName);
  const QDir folder = fileInfo.absoluteDir();
  // mkpath() creates all missing parent folders in one go. A relative file name is resolved
  // against the current directory, since absoluteDir() is used.
  if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
  {
    qCritical() << Q_FUNC_INFO << "error: Unable to create directory" << folder.absolutePath();
    if (userMessages)
    {
      userMessages->AddError(tr("Unable to create directory '%1'").arg(folder.absolutePath()).toStdString());
    }
    return false;
  }

  // The writers give the node's storage node the target's name (and format)
  // before writing. A save that fails leaves the storage node naming the file
  // it named before, so that the scene and the next save do not refer to a
  // file that was never written.
  vtkWeakPointer<vtkKSDLStorableNode> savedNode;
  vtkSmartPointer<vtkKSDLStorageNode> storageBefore;
  const QString savedNodeID = parameters.value("nodeID").toString();
  if (scene && !savedNodeID.isEmpty())
  {
    savedNode = vtkKSDLStorableNode::SafeDownCast(scene->GetNodeByID(savedNodeID.toUtf8().constData()));
  }
  // Weak pointers turn null if a writer deletes the node or its storage node during the save, so
  // the restore afterwards cannot touch a deleted object.
  vtkWeakPointer<vtkKSDLStorageNode> storageNode = savedNode ? savedNode->GetStorageNode() : nullptr;
  if (storageNode)
  {
    // CreateNodeInstance() hands over a reference, which Take() adopts without adding another. The
    // snapshot is not added to the scene and vanishes when this method returns.
    storageBefore =
      vtkSmartPointer<vtkKSDLStorageNode>::Take(vtkKSDLStorageNode::SafeDownCast(storageNode->CreateNodeInstance()));
    if (storageBefore)
    {
      storageBefore->CopyContent(storageNode, true);
    }
  }

  qTarnelFileWriter* successfulWriter = nullptr;
  for (qTarnelFileWriter* writer : writers)
  {
    // The writer keeps this scene after the call. That is why exportNodes() has to call
    // releaseScene() before its temporary scene goes away.
    writer->setKSDLScene(scene);
    writer->userMessages()->ClearMessages();
    const bool written = writer->write(parameters);
    if (userMessages)
    {
      // The texts are copied without a prefix. exportNodes() later compares them with the storage
      // node's messages, and a changed text would be listed a second time.
      userMessages->AddMessages(writer->userMessages(), std::string());
    }
    if (written)
    {
      successfulWriter = writer;
      break;
    }
  }
  if (!successfulWriter)
  {
    // The snapshot plays two parts: its presence says that there was a storage node before, and
    // its content is what gets copied back. When the request named no storable node, savedNode is
    // null and nothing is restored.
    d->restoreStorageNode(savedNode, storageBefore != nullptr, storageNode, storageBefore);
    qCritical() << Q_FUNC_INFO << "error: Saving failed with all writers found for file" << fileName << "of type"
                << fileType;
    if (userMessages)
    {
      userMessages->AddError(
        tr("Saving failed with all writers found for file '%1' of type '%2'.").arg(fileName, fileType).toStdString());
    }
    return false;
  }

  const QStringList writtenNodes = successfulWriter->writtenNodes();
  // The writer succeeded: its file is announced, also when it reports that
  // it saved no node (other than a scene), which the caller then learns as a
  // failure.
  emit this->fileSaved(parameters);
  // A scene file is valid without any written node, for instance when the scene is empty. For
  // other types an empty list means that the requested data did not reach the file.
  if (writtenNodes.isEmpty() && fileType != SceneFileType)
  {
    qCritical() << Q_FUNC_INFO << "error: No nodes were saved in scene";
    if (userMessages)
    {
      userMessages->AddError(tr("No nodes were saved in the scene").toStdString());
    }
    return false;
  }
  return true;
}

bool qTarnelCoreIOManager::saveScene(const QString& fileName, QImage screenShot, vtkKSDLMessageCollection* userMessages)
{
  // No "nodeID" is set, so saveNodes() has no single storage node to back up, and with no scene
  // passed it uses the application's scene.
  qTarnelIO::IOProperties properties;
  properties["fileName"] = fileName;
  properties["screenShot"] = screenShot;
  return this->saveNodes(QString(SceneFileType), properties, userMessages);
}

bool qTarnelCoreIOManager::exportNodes(const QStringList& nodeIDs, const QStringList& fileNames,
  const qTarnelIO::IOProperties& commonParameterMap, bool hardenTransforms, vtkKSDLMessageCollection* userMessages)
{
  if (nodeIDs.count() != fileNames.count())
  {
    qCritical() << Q_FUNC_INFO << " failed: Mismatch in number of nodeIDs and filenames";
    return false;
  }
  QList<qTarnelIO::IOProperties> parameterMaps;
  for (int i = 0; i < nodeIDs.count(); ++i)
  {
    // IDs and file names are paired by position and replace any such entries in the common map.
    // The "fileFormat" entry has to be in the common map, because the other overload rejects a
    // request without it.
    qTarnelIO::IOProperties parameters = commonParameterMap;
    parameters["nodeID"] = nodeIDs.at(i);
    parameters["fileName"] = fileNames.at(i);
    parameterMaps << parameters;
  }
  return this->exportNodes(parameterMaps, hardenTransforms, userMessages);
}

bool qTarnelCoreIOManager::exportNodes(const QList<qTarnelIO::IOProperties>& parameterMaps, bool hardenTransforms,
  vtkKSDLMessageCollection* userMessages)
{
  Q_D(qTarnelCoreIOManager);
  vtkKSDLScene* scene = d->currentScene();

  vtkNew<vtkKSDLScene> temporaryScene;
  if (scene)
  {
    scene->CopyDefaultNodesToScene(temporaryScene);
    // The copies below are created in the temporary scene by class name, so it needs to know the
    // node classes registered in the application's scene.
    scene->CopyRegisteredNodesToScene(temporaryScene);
    scene->CopySingletonNodesToScene(temporaryScene);
    temporaryScene->SetDataIOManager(scene->GetDataIOManager());
  }

  bool success = true;
  for (const qTarnelIO::IOProperties& parameters : parameterMaps)
  {
    // A missing key ends the whole export at once, whereas a problem with one node further down is
    // noted and the loop goes on. Files written for earlier entries stay on disk in both cases.
    for (const char* key : { "nodeID", "fileName", "fileFormat" })
    {
      if (!parameters.contains(key) || !parameters.value(key).canConvert<QString>())
      {
        qCritical() << Q_FUNC_INFO << "failed:" << key << "must be included as a string parameter.";
        d->releaseScene(temporaryScene);
        return false;
      }
    }
    const QString nodeID = parameters.value("nodeID").toString();
    const QString fileFormat = parameters.value("fileFormat").toString();

    vtkKSDLStorableNode* storableNode =
      scene ? vtkKSDLStorableNode::SafeDownCast(scene->GetNodeByID(nodeID.toUtf8().constData())) : nullptr;
    // Also reached for each entry when there is no application scene, so every request is then
    // reported as not found.
    if (!storableNode)
    {
      if (userMessages)
      {
        userMessages->AddError(tr("Unable to find a storable node with ID %1").arg(nodeID).toStdString());
      }
      success = false;
      continue;
    }
    const QString nodeName = QString::fromUtf8(storableNode->GetName() ? storableNode->GetName() : "");
    const std::string exportError = tr("Error encountered while exporting %1.").arg(nodeName).toStdString();

    // CreateNodeByClass() returns a reference owned by the caller, which Take() adopts. The
    // temporary scene holds its own reference once the node is added, so the copy outlives this
    // pointer.
    vtkSmartPointer<vtkKSDLNode> created =
      vtkSmartPointer<vtkKSDLNode>::Take(temporaryScene->CreateNodeByClass(storableNode->GetClassName()));
    vtkKSDLStorableNode* copy = nullptr;
    if (created)
    {
      created->SetName("");
      copy = vtkKSDLStorableNode::SafeDownCast(temporaryScene->AddNode(created));
    }
    if (!copy)
    {
      qCritical() << Q_FUNC_INFO << "error: Unable to add node to temporary scene";
      if (userMessages)
      {
        userMessages->AddError(exportError);
      }
      success = false;
      continue;
    }

    // The second argument asks for a deep copy, needed only when the transform is hardened.
    // Hardening rewrites the data itself, and on a shallow copy, which shares it, the user's
    // original node would change too.
    copy->CopyContent(storableNode, hardenTransforms);

    vtkKSDLTransformableNode* transformableNode = vtkKSDLTransformableNode::SafeDownCast(storableNode);
    if (hardenTransforms && transformableNode)
    {
      vtkKSDLTransformableNode* transformableCopy = vtkKSDLTransformableNode::SafeDownCast(copy);
      if (!transformableCopy)
      {
        qCritical() << Q_FUNC_INFO << " failed: Node is transformable but its copy is not... this should never happen.";
        d->releaseScene(temporaryScene);
        return false;
      }
      // The parent transform is read from the original, since the copy has none in its scene yet.
      // A node that cannot be hardened is skipped, and the others are still exported.
      if (!HardenOnCopy(transformableNode, transformableCopy, temporaryScene, nodeName, exportError, userMessages))
      {
        success = false;
        continue;
      }
    }

    qTarnelIO::IOProperties request = parameters;
    // saveNodes() searches the temporary scene, where the copy has an ID of its own, so the
    // caller's ID is replaced. The fileSaved signal consequently carries the ID of the copy.
    request["nodeID"] = QString::fromUtf8(copy->GetID() ? copy->GetID() : "");

    // The writer found here only supplies the file type. saveNodes() makes its own choice among
    // the writers of that type by file name, so a different writer may end up doing the work.
    qTarnelFileWriter* writer = this->writer(storableNode, fileFormat);
    const QString fileType = writer ? writer->fileType() : QString(NoFileType);

    // The copy arrives without a storage node, and the end of this loop reads messages from it.
    // The node is created in the temporary scene, so the original's storage settings are not
    // touched.
    if (!copy->AddDefaultStorageNode(nullptr))
    {
      qCritical() << Q_FUNC_INFO << "error: Unable to create default storage in temporary scene";
      if (userMessages)
      {
        userMessages->AddError(
          tr("Unable to create default storage node for %1 in temporary scene.").arg(nodeName).toStdString());
      }
      success = false;
      continue;
    }

    vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(storableNode);
    vtkKSDLDisplayableNode* displayableCopy = vtkKSDLDisplayableNode::SafeDownCast(copy);
    // Writers may store display properties along with the data, so the display node is copied and
    // linked by its ID in the temporary scene. Failing to create it costs only those properties:
    // the user gets a warning and the export goes on.
    if (displayableNode && displayableCopy && displayableNode->GetDisplayNode())
    {
      vtkKSDLDisplayNode* displayNode = displayableNode->GetDisplayNode();
      vtkKSDLDisplayNode* displayCopy =
        vtkKSDLDisplayNode::SafeDownCast(temporaryScene->AddNewNodeByClass(displayNode->GetClassName()));
      if (displayCopy)
      {
        displayCopy->CopyContent(displayNode, false);
        displayableCopy->SetAndObserveDisplayNodeID(displayCopy->GetID());
      }
      else if (userMessages)
      {
        userMessages->AddWarning(
          tr("Unable to save display properties for %1 in temporary scene.").arg(nodeName).toStdString());
      }
    }

    // The temporary scene must be passed explicitly, because the ID in the request is that of the
    // copy and means nothing reliable in the application's scene.
    if (!this->saveNodes(fileType, request, userMessages, temporaryScene))
    {
      if (userMessages)
      {
        userMessages->AddError(exportError);
      }
      success = false;
    }

    // The storage node's reasons, unless the writer passed them on already
    // (the generic node writer does): each is listed once.
    vtkKSDLStorageNode* storageNode = copy->GetStorageNode();
    AddUnlistedMessages(storageNode ? storageNode->GetUserMessages() : nullptr, userMessages);
  }
  // Has to run on each path out of this method once writers may have been given the temporary
  // scene, which is why the early returns above call it as well.
  d->releaseScene(temporaryScene);
  return success;
}

void qTarnelCoreIOManager::addDefaultStorageNodes()
{
  Q_D(qTarnelCoreIOManager);
  vtkKSDLScene* scene = d->currentScene();
  if (!scene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  // The nodes are gathered in a separate list first, because adding storage nodes changes the
  // scene's own collection while the loop is running.
  scene->GetNodesByClass("vtkKSDLStorableNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLStorableNode* storableNode = vtkKSDLStorableNode::SafeDownCast(node);
    // Nodes that are not saved with the scene or already have a storage node are skipped, so
    // calling this repeatedly adds nothing further to nodes already served.
    if (!storableNode || !storableNode->GetSaveWithScene() || storableNode->GetStorageNode())
    {
      continue;
    }
    // A node kept whole in the scene file (a procedural colour map, say) has
    // no storage node to add: it is left as it is, without an error.
    vtkSmartPointer<vtkKSDLStorageNode> probe =
      vtkSmartPointer<vtkKSDLStorageNode>::Take(storableNode->CreateDefaultStorageNode());
    // The probe only answers whether the node has a default storage type at all; it is never added
    // to the scene and is released at the end of each pass.
    if (probe)
    {
      storableNode->AddDefaultStorageNode(nullptr);
    }
  }
}

vtkKSDLStorageNode* qTarnelCoreIOManager::createAndAddDefaultStorageNode(vtkKSDLStorableNode* node)
{
  // Returns null for a null node or when no storage node could be added, with the reason in the
  // log. Otherwise the pointer is borrowed from the node and must not be deleted by the caller.
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << " failed: invalid input node";
    return nullptr;
  }
  if (!node->AddDefaultStorageNode(nullptr))
  {
    qCritical() << Q_FUNC_INFO << " failed: error while adding default storage node";
    return nullptr;
  }
  return node->GetStorageNode();
}

//-----------------------------------------------------------------------------
// File names

QRegularExpression qTarnelCoreIOManager::fileNameRegularExpression(const QString& extension)
{
  QString pattern = FileNameCharacters;
  if (!extension.isEmpty())
  {
    // The extension is added as pattern text, not as literal text, so characters such as "." keep
    // their meaning in regular expressions.
    pattern += extension;
  }
  return QRegularExpression(pattern);
}

QString qTarnelCoreIOManager::forceFileNameValidCharacters(const QString& filename)
{
  const QRegularExpression allowed = qTarnelCoreIOManager::fileNameRegularExpression();
  QString sanitized;
  // The expression is not anchored, so testing the whole name would succeed as soon as one allowed
  // character occurs. Testing each character alone makes it a filter: "T1: brain/left" is reduced
  // to "T1 brainleft". Disallowed characters are dropped, not replaced, so two different names can
  // become equal.
  for (const QChar& character : filename)
  {
    if (allowed.match(QString(character)).hasMatch())
    {
      sanitized += character;
    }
  }
  // What is left holds only allowed characters; the rules every file name
  // made from a node name follows (no leading or trailing dots, no device
  // names) are the one rule of scene bundles and segment files too.
  return QString::fromStdString(tarnel::SafeFileName(sanitized.trimmed().toStdString(), std::string()));
}

QString qTarnelCoreIOManager::forceFileNameMaxLength(const QString& filename, int extensionLength, int maxLength) const
{
  // Any negative length selects the manager's default, initially 1000; zero is passed on as it is.
  if (maxLength < 0)
  {
    maxLength = this->defaultMaximumFileNameLength();
  }
  // The name goes through as UTF-8 and is converted back the same way, so letters outside ASCII
  // take more than one byte in the text being clamped.
  const std::string clamped =
    vtkKSDLStorageNode::ClampFileName(filename.toUtf8().toStdString(), extensionLength, maxLength, 4);
  return QString::fromUtf8(clamped.c_str());
}

QString qTarnelCoreIOManager::extractKnownExtension(const QString& fileName, vtkObject* object) const
{
  QString longest;
  for (const QString& format : this->fileWriterExtensions(object))
  {
    const QString extension =
      QString::fromUtf8(vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8().constData()).c_str());
    // The longest match wins, whatever the order of the formats: for "a.nii.gz" with ".gz" and
    // ".nii.gz" known, the result is ".nii.gz". The comparison is case-sensitive, and an empty
    // result means that no known extension was found.
    if (!extension.isEmpty() && fileName.endsWith(extension) && extension.length() > longest.length())
    {
      longest = extension;
    }
  }
  return longest;
}

QString qTarnelCoreIOManager::stripKnownExtension(const QString& fileName, vtkObject* object) const
{
  QString name = fileName;
  for (;;)
  {
    const QString extension = this->extractKnownExtension(name, object);
    if (extension.isEmpty())
    {
      return name;
    }
    name.chop(extension.length());
    // Only repetitions of the extension just removed are stripped. "a.nrrd.nrrd" becomes "a.nrrd",
    // goes round once more and ends as "a", while "scan.stl.nrrd" stops at "scan.stl". The loop
    // must end, because each round shortens the name by a non-empty extension.
    if (!name.endsWith(extension))
    {
      return name;
    }
  }
}

QString qTarnelCoreIOManager::completeTarnelWritableFileNameSuffix(vtkKSDLStorableNode* node)
{
  vtkKSDLStorageNode* storageNode = node ? node->GetStorageNode() : nullptr;
  if (!storageNode)
  {
    qWarning() << Q_FUNC_INFO << " failed: no storage node is available";
    return QString(".");
  }
  const QString extension = QString::fromUtf8(storageNode->GetSupportedFileExtension(nullptr, false, true).c_str());
  // A lone "." is returned in place of an empty text, the same answer as for a node without a
  // storage node, so the caller always receives something to append.
  return extension.isEmpty() ? QString(".") : extension;
}
