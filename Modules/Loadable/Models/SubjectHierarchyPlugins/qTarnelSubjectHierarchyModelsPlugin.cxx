/*
 * Supplies the tool tip and the colour handling for subject hierarchy items that hold a model
 * node. The tool tip is built in stages: the plug-in handler's hierarchy node resolves the item to
 * a model, the mesh gives the point and cell counts, and a visible model adds its colour and
 * opacity. A stage that fails returns its own short text at once. Colour reads and writes are
 * passed on to inherited helpers, so no colour is kept here.
 */
#include "qTarnelSubjectHierarchyModelsPlugin.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkPolyData.h>
#include <vtkUnstructuredGrid.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModelsPlugin::qTarnelSubjectHierarchyModelsPlugin(QObject* parent)
  : Superclass("Models", "Model", parent)
{
  this->addNodeClass("vtkKSDLModelNode", QIcon(":Icons/Model.png"));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModelsPlugin::~qTarnelSubjectHierarchyModelsPlugin() = default;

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
  // Both kinds of mesh are handled as vtkPointSet, the base class that offers the two counts. The
  // unstructured grid is asked for only when there is no poly data, and the type label changes
  // with it.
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
    // Values are cut, not rounded: a component of 0.5 shows as 127 (0.5 * 255 = 127.5) and an
    // opacity of 0.5 as 50%.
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
void qTarnelSubjectHierarchyModelsPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  const qTarnelTerminologyMetadata& terminologyMetadata)
{
  this->setColorAndTerminologyToDisplayableNode(itemID, color, terminologyMetadata, false, true);
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyModelsPlugin::getDisplayColor(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata) const
{
  return this->colorAndTerminologyFromDisplayableNode(itemID, terminologyMetadata, false);
}
