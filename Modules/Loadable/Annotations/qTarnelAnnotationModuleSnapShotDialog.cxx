/*
 * Connects a screenshot dialog to the annotation logic that stores snapshots. A caller gives it a
 * logic with setLogic(), then either fills it from an existing node with loadNode() or prepares a
 * new capture with reset(). The dialog's data() holds the ID of the node being edited, and
 * accept() reads it to decide between changing that node and creating one. The logic must be set
 * first, because loadNode() refuses to run without it and reset() needs its scene to find a free
 * name.
 */
#include "qTarnelAnnotationModuleSnapShotDialog.h"

#include <vtkTarnelAnnotationModuleLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <QtGlobal>

//-----------------------------------------------------------------------------
qTarnelAnnotationModuleSnapShotDialog::qTarnelAnnotationModuleSnapShotDialog(QWidget* parent)
  : Superclass(parent)
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Without an application object the dialog is still built, with a null layout manager.
  this->setLayoutManager(app ? app->layoutManager() : nullptr);
  this->setWindowTitle("Annotation Screenshot");
}

//-----------------------------------------------------------------------------
qTarnelAnnotationModuleSnapShotDialog::~qTarnelAnnotationModuleSnapShotDialog() = default;

//-----------------------------------------------------------------------------
void qTarnelAnnotationModuleSnapShotDialog::setLogic(vtkTarnelAnnotationModuleLogic* logic)
{
  if (!logic)
  {
    qErrnoWarning("setLogic: We need the Annotation module logic here!");
    return;
  }
  this->Logic = logic;
}

//-----------------------------------------------------------------------------
vtkTarnelAnnotationModuleLogic* qTarnelAnnotationModuleSnapShotDialog::logic() const
{
  return this->Logic;
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationModuleSnapShotDialog::loadNode(const char* nodeId)
{
  if (!nodeId || !this->Logic)
  {
    qErrnoWarning("initialize: We need a logic and a valid node here!");
    return;
  }
  // accept() reads this ID back, so it must be stored for the edit to change this node instead of
  // adding another.
  this->setData(QVariant(QString::fromUtf8(nodeId)));

  QString name;
  vtkKSDLScene* scene = this->Logic->GetKSDLScene();
  vtkKSDLNode* node = scene ? scene->GetNodeByID(nodeId) : nullptr;
  if (node && node->GetName())
  {
    name = QString::fromUtf8(node->GetName());
  }
  this->setNameEdit(name);
  this->setDescription(QString::fromStdString(this->Logic->GetSnapShotDescription(nodeId)));

  int type = this->Logic->GetSnapShotScreenshotType(nodeId);
  // The check must come before the cast below: a stored integer outside ThreeD to FullLayout would
  // give a WidgetType that names no capture type.
  if (type < qKSDLScreenShotDialog::ThreeD || type > qKSDLScreenShotDialog::FullLayout)
  {
    qErrnoWarning("Screen shot type is out of range, resetting to full layout");
    type = qKSDLScreenShotDialog::FullLayout;
  }
  this->setWidgetType(static_cast<qKSDLScreenShotDialog::WidgetType>(type));
  this->setScaleFactor(this->Logic->GetSnapShotScaleFactor(nodeId));
  this->setImageData(this->Logic->GetSnapShotScreenshot(nodeId));
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationModuleSnapShotDialog::loadNode(const QString& nodeId)
{
  // The converted bytes need a named variable so that the pointer stays valid during the whole
  // call. A null string is passed on as a null pointer, which the other overload reports and
  // refuses.
  const QByteArray id = nodeId.toUtf8();
  this->loadNode(nodeId.isNull() ? nullptr : id.constData());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationModuleSnapShotDialog::reset()
{
  QString name = "Screenshot";
  vtkKSDLScene* scene = this->Logic ? this->Logic->GetKSDLScene() : nullptr;
  if (scene)
  {
    // Take() adopts the reference that the returned collection already carries, so the collection
    // is released at the end of this block.
    vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByName("Screenshot"));
    if (nodes && nodes->GetNumberOfItems() > 0)
    {
      name = QString::fromStdString(scene->GetUniqueNameByString("Screenshot"));
    }
    if (nodes)
    {
      nodes->RemoveAllItems();
    }
  }
  this->resetDialog();
  // The name is set after the reset so that the proposal is what remains in the field.
  this->setNameEdit(name);
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationModuleSnapShotDialog::accept()
{
  if (this->Logic)
  {
    // These arrays own the buffers whose raw pointers go to the logic, so they must live until the
    // calls below have returned.
    const QByteArray name = this->nameEdit().toUtf8();
    const QByteArray description = this->description().toUtf8();
    const int type = static_cast<int>(this->widgetType());
    const double scaleFactor = this->scaleFactor();
    vtkImageData* image = this->imageData();
    const QString id = this->data().toString();
    if (!id.isEmpty())
    {
      this->Logic->ModifySnapShot(id.toStdString(), name.constData(), description.constData(), type, scaleFactor,
        image);
    }
    else
    {
      this->Logic->CreateSnapShot(name.constData(), description.constData(), type, scaleFactor, image);
    }
  }
  // The dialog closes even without a logic; in that case nothing is stored.
  this->Superclass::accept();
}
