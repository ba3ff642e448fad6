/*
 * Turns a mesh file into a model node by handing its path to the models logic, and ranks how well
 * it suits a given file. The logic sits in the private object and may be null until
 * setModelsLogic() is called; load() then fails with a logged error. A load empties the list of
 * loaded nodes and the user messages first, adds the model, records its ID, and then settles the
 * name and the 3D views in the scene the node ended up in. The confidence check reads the start of
 * ".vtk" files, because that extension covers more than meshes.
 */
#include "qTarnelModelsReader.h"

#include "qTarnelModelsIOOptionsWidget.h"

#include <vtkTarnelModelsLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QFile>
#include <QTextStream>

//-----------------------------------------------------------------------------
class qTarnelModelsReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelModelsLogic> ModelsLogic;
};

//-----------------------------------------------------------------------------
qTarnelModelsReader::qTarnelModelsReader(vtkTarnelModelsLogic* modelsLogic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModelsReaderPrivate)
{
  // A null logic is accepted at this point; load() checks for it.
  this->setModelsLogic(modelsLogic);
}

//-----------------------------------------------------------------------------
qTarnelModelsReader::~qTarnelModelsReader() = default;

//-----------------------------------------------------------------------------
void qTarnelModelsReader::setModelsLogic(vtkTarnelModelsLogic* modelsLogic)
{
  Q_D(qTarnelModelsReader);
  d->ModelsLogic = modelsLogic;
}

//-----------------------------------------------------------------------------
vtkTarnelModelsLogic* qTarnelModelsReader::modelsLogic() const
{
  Q_D(const qTarnelModelsReader);
  return d->ModelsLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelModelsReader::description() const
{
  return "Model";
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelModelsReader::fileType() const
{
  return QString("ModelFile");
}

//-----------------------------------------------------------------------------
qTarnelIOOptions* qTarnelModelsReader::options() const
{
  // Each call makes a new widget without a parent and keeps no pointer to it, so its lifetime is
  // up to the caller.
  qTarnelModelsIOOptionsWidget* options = new qTarnelModelsIOOptionsWidget;
  options->setKSDLScene(this->ksdlScene());
  return options;
}

//-----------------------------------------------------------------------------
QStringList qTarnelModelsReader::extensions() const
{
  return QStringList() << "Model (*.vtk *.vtp *.vtu *.g *.byu *.stl *.ply *.obj *.ucd)";
}

//-----------------------------------------------------------------------------
double qTarnelModelsReader::canLoadFileConfidence(const QString& fileName) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  // A file the base class already refuses stays refused, and other extensions keep the base value.
  // The upper-case comparison means "mesh.Vtk" is examined like "mesh.vtk".
  if (confidence <= 0.0 || !fileName.toUpper().endsWith(".VTK"))
  {
    return confidence;
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
  {
    // A file that cannot be opened is judged by its name alone.
    return confidence;
  }
  QTextStream in(&file);
  // A legacy file names its dataset type in the text header, so the start is enough and a large
  // mesh is not read just to be ranked.
  const QString start = in.read(200);
  return start.contains("STRUCTURED_POINTS") ? 0.0 : 0.6;
}

//-----------------------------------------------------------------------------
bool qTarnelModelsReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelModelsReader);
  const QString fileName = properties.value("fileName").toString();
  // Emptied before the first early return, so that a failed load does not leave the nodes of the
  // previous one listed.
  this->setLoadedNodes(QStringList());
  if (!d->ModelsLogic)
  {
    qCritical() << Q_FUNC_INFO << " failed: Models logic is invalid.";
    return false;
  }
  int coordinateSystem = 1;
  if (properties.contains("coordinateSystem"))
  {
    // A value that does not convert to an integer gives 0 here, not the default of 1.
    coordinateSystem = properties.value("coordinateSystem").toInt();
  }
  this->userMessages()->ClearMessages();
  vtkKSDLScene* scene = this->ksdlScene();
  // A logic that already has a scene keeps it, so the model may be added to a scene other than
  // this reader's.
  if (scene && !d->ModelsLogic->GetKSDLScene())
  {
    d->ModelsLogic->SetKSDLScene(scene);
  }
  vtkKSDLModelNode* node =
    d->ModelsLogic->AddModel(fileName.toUtf8().constData(), coordinateSystem, this->userMessages());
  if (!node)
  {
    return false;
  }
  this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
  // From here on the node's own scene counts: the name must be unique there, and its display nodes
  // decide about the view reset.
  scene = node->GetScene();
  if (properties.contains("name") && scene)
  {
    node->SetName(scene->GetUniqueNameByString(properties.value("name").toString().toUtf8().constData()).c_str());
  }

  // Reset the 3D views when nothing but the new model is shown.
  bool otherShown = false;
  if (scene)
  {
    // Take() adopts the reference that comes with the returned collection, so it is released at
    // the end of the block.
    vtkSmartPointer<vtkCollection> displayNodes =
      vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLDisplayNode"));
    for (int i = 0; i < displayNodes->GetNumberOfItems() && !otherShown; ++i)
    {
      vtkKSDLDisplayNode* display = vtkKSDLDisplayNode::SafeDownCast(displayNodes->GetItemAsObject(i));
      vtkKSDLDisplayableNode* displayable = display ? display->GetDisplayableNode() : nullptr;
      // Hidden displays, displays without a displayable node and those of the new model do not
      // count. With a hidden volume and the new model in the scene the result is false, and the
      // views are reset.
      otherShown = displayable && display->GetVisibility() && displayable != node;
    }
  }
  qTarnelApplication* app = qTarnelApplication::application();
  // Without an application or a layout manager the reset is skipped and the load still succeeds.
  if (!otherShown && app && app->layoutManager())
  {
    app->layoutManager()->resetThreeDViews();
  }
  return true;
}
