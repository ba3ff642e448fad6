/*
 * Loads ".acsv" files into the scene by handing them to the markups logic. load() turns the
 * properties from the options widget into a node name and a markup kind, calls the logic, records
 * the resulting node ID through setLoadedNodes() and then gives the node its requested name. The
 * logic has to be set, by constructor or setter, before load() can succeed.
 */
#include "qTarnelAnnotationsReader.h"

#include "qTarnelAnnotationsIOOptionsWidget.h"

#include <vtkTarnelMarkupsLogic.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkSmartPointer.h>

#include <QFileInfo>

//-----------------------------------------------------------------------------
class qTarnelAnnotationsReaderPrivate
{
public:
  // The smart pointer holds a reference, so the logic lives at least as long as this reader keeps
  // it.
  vtkSmartPointer<vtkTarnelMarkupsLogic> MarkupsLogic;
};

//-----------------------------------------------------------------------------
qTarnelAnnotationsReader::qTarnelAnnotationsReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAnnotationsReaderPrivate)
{
}

qTarnelAnnotationsReader::qTarnelAnnotationsReader(vtkTarnelMarkupsLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAnnotationsReaderPrivate)
{
  this->setMarkupsLogic(logic);
}

qTarnelAnnotationsReader::~qTarnelAnnotationsReader() = default;

//-----------------------------------------------------------------------------
void qTarnelAnnotationsReader::setMarkupsLogic(vtkTarnelMarkupsLogic* logic)
{
  Q_D(qTarnelAnnotationsReader);
  d->MarkupsLogic = logic;
}

vtkTarnelMarkupsLogic* qTarnelAnnotationsReader::markupsLogic() const
{
  Q_D(const qTarnelAnnotationsReader);
  return d->MarkupsLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelAnnotationsReader::description() const
{
  return tr("Annotation");
}

qTarnelIO::IOFileType qTarnelAnnotationsReader::fileType() const
{
  return QString("AnnotationFile");
}

qTarnelIOOptions* qTarnelAnnotationsReader::options() const
{
  return new qTarnelAnnotationsIOOptionsWidget;
}

QStringList qTarnelAnnotationsReader::extensions() const
{
  // The pattern stays outside tr(), so a translation cannot change the extension.
  return QStringList() << tr("Annotations") + " (*.acsv)";
}

//-----------------------------------------------------------------------------
bool qTarnelAnnotationsReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelAnnotationsReader);
  const QString fileName = properties["fileName"].toString();
  // baseName() stops at the first dot: "M.left.acsv" gives "M".
  QString name = QFileInfo(fileName).baseName();
  // The options widget gives one name per file of its selection: the first
  // one names this file's node.
  const bool named = properties.contains("name");
  QString given;
  if (named)
  {
    const QVariant value = properties["name"];
    // value(0) on an empty list gives an empty string instead of failing.
    given = value.type() == QVariant::StringList ? value.toStringList().value(0) : value.toString();
    name = given;
  }
  // Cleared before the first check, so that messages of an earlier load are gone and the error
  // below stays.
  this->userMessages()->ClearMessages();
  if (!d->MarkupsLogic)
  {
    this->userMessages()->AddError("The markups logic is missing: annotation files cannot be read.");
    return false;
  }
  int kind = vtkTarnelMarkupsLogic::AnnotationNone;
  // The first true flag wins, in the order fiducial, ruler, roi; with none set the logic receives
  // AnnotationNone.
  if (properties.contains("fiducial") && properties["fiducial"].toBool())
  {
    kind = vtkTarnelMarkupsLogic::AnnotationFiducial;
  }
  else if (properties.contains("ruler") && properties["ruler"].toBool())
  {
    kind = vtkTarnelMarkupsLogic::AnnotationRuler;
  }
  else if (properties.contains("roi") && properties["roi"].toBool())
  {
    kind = vtkTarnelMarkupsLogic::AnnotationROI;
  }
  const char* id = d->MarkupsLogic->LoadAnnotation(fileName.toUtf8().constData(), name.toUtf8().constData(), kind,
    this->userMessages());
  if (!id)
  {
    this->setLoadedNodes(QStringList());
    return false;
  }
  // The ID is copied into a string of our own before the scene and the node are changed.
  const QString nodeID = QString::fromUtf8(id);
  this->setLoadedNodes(QStringList() << nodeID);
  vtkKSDLScene* scene = this->ksdlScene();
  // A name taken from the file is left as the logic set it.
  if (named && scene)
  {
    if (vtkKSDLNode* node = scene->GetNodeByID(nodeID.toUtf8().constData()))
    {
      // Unique among the other nodes: the node's own name does not count.
      node->SetName("");
      node->SetName(scene->GetUniqueNameByString(given.toUtf8().constData()).c_str());
    }
  }
  return true;
}
