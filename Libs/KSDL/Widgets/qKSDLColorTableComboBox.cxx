/*
 * Sets up a node selector that shows color nodes in a tree combo box, backed by a scene model that
 * supplies the color previews.
 */
#include "qKSDLColorTableComboBox.h"
#include "qKSDLSceneColorTableModel.h"
#include "qKSDLSortFilterProxyModel.h"

#include <ctkTreeComboBox.h>

#include <QIcon>

//------------------------------------------------------------------------------
QAbstractItemModel* qKSDLColorTableComboBox::createSceneModel()
{
  // Made without a parent because it runs while the base class is still being constructed; the
  // constructor body then hands ownership to the widget.
  return new qKSDLSceneColorTableModel(nullptr);
}

//------------------------------------------------------------------------------
qKSDLColorTableComboBox::qKSDLColorTableComboBox(QWidget* parentWidget)
  : Superclass(createSceneModel(), parentWidget)
{
  this->rootModel()->setParent(this);
  ctkTreeComboBox* comboBox = new ctkTreeComboBox(nullptr);
  comboBox->setVisibleModelColumn(0);
  this->setComboBox(comboBox);
  this->sortFilterProxyModel()->setShowHidden(true);
  this->setNodeTypes(QStringList() << "vtkKSDLColorTableNode"
                                   << "vtkKSDLProceduralColorNode");
  this->setAddEnabled(false);
  this->setRemoveEnabled(false);
  const QIcon blankLUT(":blankLUT");
  if (!blankLUT.availableSizes().isEmpty())
  {
    comboBox->setIconSize(blankLUT.availableSizes()[0]);
  }
}

qKSDLColorTableComboBox::~qKSDLColorTableComboBox() = default;

//------------------------------------------------------------------------------
void qKSDLColorTableComboBox::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  QComboBox* comboBox = this->comboBox();
  // Makes the first top-level row the root of the list, so that row itself is not offered, only
  // its children. Repeated after each scene change, since the index belongs to the model's current
  // content.
  comboBox->setRootModelIndex(comboBox->model()->index(0, 0));
}
