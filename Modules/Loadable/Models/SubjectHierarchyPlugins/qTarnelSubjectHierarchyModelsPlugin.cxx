#include "qTarnelSubjectHierarchyModelsPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkPolyData.h>
#include <vtkUnstructuredGrid.h>

#include <QDebug>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyModelsPluginPrivate
{
public:
  QIcon ModelIcon = QIcon(":Icons/Model.png");
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModelsPlugin::qTarnelSubjectHierarchyModelsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyModelsPluginPrivate)
{
  this->m_Name = "Models";
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModelsPlugin::~qTarnelSubjectHierarchyModelsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyModelsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is NULL";
    return 0.0;
  }
  return node->IsA("vtkKSDLModelNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyModelsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  return node && node->IsA("vtkKSDLModelNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyModelsPlugin::roleForPlugin() const
{
  return "Model";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyModelsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyModelsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) != 0.0 ? d->ModelIcon : QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyModelsPlugin::visibilityIcon(int visible)
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyModelsPlugin::tooltip(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return tr("Invalid item");
  }
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return tr("Error");
  }
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!model)
  {
    return tr("Invalid model node");
  }
  vtkPointSet* mesh = model->GetPolyData();
  QString type = tr("Poly data");
  if (!mesh)
  {
    mesh = model->GetUnstructuredGrid();
    type = tr("Unstructured grid");
  }
  if (!mesh)
  {
    return tr("Model node does not contain data");
  }
  QString text = QString("%1: %2").arg(this->Superclass::tooltip(itemID), type);
  text += "\n  (" + tr("Points: %1  Cells: %2").arg(mesh->GetNumberOfPoints()).arg(mesh->GetNumberOfCells());
  vtkKSDLModelDisplayNode* display = vtkKSDLModelDisplayNode::SafeDownCast(model->GetDisplayNode());
  if (display && model->GetDisplayVisibility() > 0)
  {
    const double* color = display->GetColor();
    text += "  " + tr("Color: %1,%2,%3  Opacity: %4%")
                     .arg(static_cast<int>(color[0] * 255))
                     .arg(static_cast<int>(color[1] * 255))
                     .arg(static_cast<int>(color[2] * 255))
                     .arg(static_cast<int>(display->GetOpacity() * 100));
  }
  text += ")";
  return text;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModelsPlugin::setDisplayColor(
  vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata)
{
  this->setColorAndTerminologyToDisplayableNode(itemID, color, terminologyMetadata, false, true);
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyModelsPlugin::getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const
{
  return this->colorAndTerminologyFromDisplayableNode(itemID, terminologyMetadata, false);
}
