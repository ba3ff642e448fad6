/*
 * Shows a transform node's to-parent and from-parent descriptions as text, plus the displacement
 * the transform causes at the crosshair position. The setters for scene and node move the event
 * connections to the new object, store it and refresh. After that, node events rebuild the whole
 * display, while cursor moves rebuild only the displacement line. Both refresh methods return at
 * once while the widget is hidden, so showEvent runs the full refresh to catch up on what was
 * skipped.
 */
#include "qKSDLTransformInfoWidget.h"

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkAbstractTransform.h>
#include <vtkCommand.h>
#include <vtkMath.h>
#include <vtkWeakPointer.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Serves the private class, which has no tr of its own. The fixed context string makes its texts
// look up translations under the widget's class name.
QString tr(const char* text)
{
  return QCoreApplication::translate("qKSDLTransformInfoWidget", text);
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLTransformInfoWidgetPrivate
{
public:
  void setupUi(QWidget* widget);

  // Weak pointers hold no reference and turn null when the object is deleted, so each refresh has
  // to check them again.
  vtkWeakPointer<vtkKSDLScene> Scene;
  vtkWeakPointer<vtkKSDLTransformNode> TransformNode;
  vtkWeakPointer<vtkKSDLCrosshairNode> CrosshairNode;
  // The labels are children of the widget, which deletes them.
  QLabel* TransformToParentInfoTextBrowser = nullptr;
  QLabel* TransformFromParentInfoTextBrowser = nullptr;
  QLabel* ViewerDisplacementVectorRAS = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidgetPrivate::setupUi(QWidget* widget)
{
  widget->setWindowTitle(tr("Transform Information"));
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  // Puts a label in a row behind a fixed 10-pixel spacer, so the text sits indented under its
  // heading.
  auto indented = [&](QLabel* label) {
    QHBoxLayout* row = new QHBoxLayout();
    row->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(label, 1);
    layout->addLayout(row);
  };
  layout->addWidget(new QLabel(tr("Transform to parent:"), widget));
  this->TransformToParentInfoTextBrowser = new QLabel(tr("No information available."), widget);
  this->TransformToParentInfoTextBrowser->setObjectName("TransformToParentInfoTextBrowser");
  this->TransformToParentInfoTextBrowser->setWordWrap(true);
  indented(this->TransformToParentInfoTextBrowser);
  layout->addWidget(new QLabel(tr("Transform from parent:"), widget));
  this->TransformFromParentInfoTextBrowser = new QLabel(tr("No information available."), widget);
  this->TransformFromParentInfoTextBrowser->setObjectName("TransformFromParentInfoTextBrowser");
  indented(this->TransformFromParentInfoTextBrowser);
  // The literal text is a placeholder until the first refresh that runs while the widget is
  // visible.
  this->ViewerDisplacementVectorRAS = new QLabel("ViewerRAS", widget);
  this->ViewerDisplacementVectorRAS->setObjectName("ViewerDisplacementVectorRAS");
  layout->addWidget(this->ViewerDisplacementVectorRAS);
  this->TransformToParentInfoTextBrowser->setTextInteractionFlags(Qt::TextSelectableByMouse);
  this->TransformFromParentInfoTextBrowser->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

//-----------------------------------------------------------------------------
qKSDLTransformInfoWidget::qKSDLTransformInfoWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLTransformInfoWidgetPrivate)
{
  Q_D(qKSDLTransformInfoWidget);
  d->setupUi(this);
  // Stays disabled until a refresh on the visible widget finds a transform node.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLTransformInfoWidget::~qKSDLTransformInfoWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLTransformNode* qKSDLTransformInfoWidget::ksdlTransformNode() const
{
  Q_D(const qKSDLTransformInfoWidget);
  return d->TransformNode;
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLTransformInfoWidget::ksdlScene() const
{
  Q_D(const qKSDLTransformInfoWidget);
  return d->Scene;
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLTransformInfoWidget);
  // Setting the same scene again does nothing; the crosshair node is looked up only when the scene
  // changes.
  if (scene == d->Scene)
  {
    return;
  }
  d->Scene = scene;
  vtkKSDLCrosshairNode* crosshair =
    scene ? vtkKSDLCrosshairNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLCrosshairNode")) : nullptr;
  // Must run before CrosshairNode is overwritten, because the old pointer is needed to drop the
  // old connection. A null scene gives a null crosshair, which leaves the displacement line empty.
  this->qvtkReconnect(d->CrosshairNode, crosshair, vtkKSDLCrosshairNode::CursorPositionModifiedEvent, this,
    SLOT(updateTransformVectorDisplayFromKSDL()));
  d->CrosshairNode = crosshair;
  this->updateTransformVectorDisplayFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::setKSDLTransformNode(vtkKSDLNode* node)
{
  // A node of another type is treated like null and clears the display. The IsA check is what
  // makes the static_cast valid.
  this->setKSDLTransformNode(
    node && node->IsA("vtkKSDLTransformNode") ? static_cast<vtkKSDLTransformNode*>(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::setKSDLTransformNode(vtkKSDLTransformNode* transformNode)
{
  Q_D(qKSDLTransformInfoWidget);
  // Both events lead to the same slot, and both reconnects need the previous node, so
  // TransformNode is assigned only afterwards. There is no check for an unchanged node: setting it
  // again simply refreshes.
  this->qvtkReconnect(d->TransformNode, transformNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(d->TransformNode, transformNode, vtkKSDLTransformableNode::TransformModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->TransformNode = transformNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::processEvent(vtkObject* sender, void* callData, unsigned long eventId, void* clientData)
{
  Q_UNUSED(sender);
  Q_UNUSED(callData);
  Q_UNUSED(clientData);
  if (eventId == vtkKSDLCrosshairNode::CursorPositionModifiedEvent)
  {
    this->updateTransformVectorDisplayFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::showEvent(QShowEvent* event)
{
  this->Superclass::showEvent(event);
  // Qt already reports the widget as visible during its show event, so this call passes the
  // isVisible check.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLTransformInfoWidget);
  if (!this->isVisible())
  {
    return;
  }
  vtkKSDLTransformNode* node = d->TransformNode;
  if (node)
  {
    d->TransformToParentInfoTextBrowser->setText(QString::fromUtf8(node->GetTransformToParentInfo()));
    d->TransformFromParentInfoTextBrowser->setText(QString::fromUtf8(node->GetTransformFromParentInfo()));
  }
  else
  {
    d->TransformToParentInfoTextBrowser->clear();
    d->TransformFromParentInfoTextBrowser->clear();
  }
  // The displacement depends on the transform as well as on the cursor, so it is recomputed here
  // too.
  this->updateTransformVectorDisplayFromKSDL();
  this->setEnabled(node != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTransformInfoWidget::updateTransformVectorDisplayFromKSDL()
{
  Q_D(qKSDLTransformInfoWidget);
  if (!this->isVisible())
  {
    return;
  }
  vtkKSDLTransformNode* node = d->TransformNode;
  vtkKSDLCrosshairNode* crosshair = d->CrosshairNode;
  double position[3] = { 0.0, 0.0, 0.0 };
  vtkAbstractTransform* toParent = node ? node->GetTransformToParent() : nullptr;
  vtkAbstractTransform* fromParent = node ? node->GetTransformFromParent() : nullptr;
  // Evaluation order matters: the crosshair is asked for its position, which fills the array, only
  // once node and crosshair are known to be non-null. If anything is missing, the line is emptied
  // so that no outdated vector remains.
  if (!node || !crosshair || !crosshair->GetCursorPositionRAS(position) || !toParent || !fromParent)
  {
    d->ViewerDisplacementVectorRAS->clear();
    return;
  }
  double moved[3], back[3];
  // Sends the point to the parent and back again; the distance between start and return point
  // measures how well the two directions match.
  toParent->TransformPoint(position, moved);
  fromParent->TransformPoint(moved, back);
  const double error2 = vtkMath::Distance2BetweenPoints(position, back);
  // The limit applies to the squared distance, so it equals a miss of about 0.32. A miss of 0.3
  // gives 0.09 and no warning, while 0.4 gives 0.16 and a warning. A NaN distance fails the
  // comparison and therefore also warns.
  const QString warning = (error2 < 0.1) ? QString() : tr("   Warning: inverse is inaccurate!");
  // Shows moved minus original with one decimal: a cursor at (10, 0, 0) moved to (12.5, 0, -1)
  // reads (2.5, 0.0, -1.0). An empty warning makes %4 vanish.
  d->ViewerDisplacementVectorRAS->setText(tr("Displacement vector  RAS: (%1, %2, %3)%4")
                                            .arg(moved[0] - position[0], 0, 'f', 1)
                                            .arg(moved[1] - position[1], 0, 'f', 1)
                                            .arg(moved[2] - position[2], 0, 'f', 1)
                                            .arg(warning));
}
