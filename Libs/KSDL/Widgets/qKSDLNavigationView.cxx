/*
 * Keeps a thumbnail view in step with a scene and a view node. Scene events run
 * updateFromKSDLScene(), which refits the bounds outside batch processing, and view node events
 * run updateFromKSDLViewNode(), which copies the background color. Changing the scene also drops a
 * view node that belongs to another scene.
 */
#include "qKSDLNavigationView.h"

#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QColor>

namespace
{
QColor colorFromDoubles(const double* rgb)
{
  // Expects three components from 0 to 1, the range fromRgbF() takes.
  return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]);
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLNavigationViewPrivate
{
public:
  vtkKSDLScene* KSDLScene = nullptr;
  // Weak, so the slots see null after the node is deleted.
  vtkWeakPointer<vtkKSDLViewNode> ViewNode;
};

//-----------------------------------------------------------------------------
qKSDLNavigationView::qKSDLNavigationView(QWidget* parent)
  : Superclass(parent)
  , nav_d_ptr(new qKSDLNavigationViewPrivate)
{
  // Used until a view node supplies its own color.
  this->setBackgroundColor(colorFromDoubles(vtkKSDLViewNode::defaultBackgroundColor()));
}

//-----------------------------------------------------------------------------
qKSDLNavigationView::~qKSDLNavigationView() = default;

//-----------------------------------------------------------------------------
void qKSDLNavigationView::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLNavigationView);
  if (newScene == d->KSDLScene)
  {
    return;
  }
  // The three connections move from the old scene to the new one, so this has to precede the
  // assignment of KSDLScene.
  this->qvtkReconnect(d->KSDLScene, newScene, vtkKSDLScene::NodeAddedEvent, this, SLOT(updateFromKSDLScene()));
  this->qvtkReconnect(d->KSDLScene, newScene, vtkKSDLScene::NodeRemovedEvent, this, SLOT(updateFromKSDLScene()));
  this->qvtkReconnect(d->KSDLScene, newScene, vtkKSDLScene::EndBatchProcessEvent, this, SLOT(updateFromKSDLScene()));
  d->KSDLScene = newScene;
  // A view node of another scene must not go on driving the color.
  if (!d->ViewNode || d->ViewNode->GetScene() != newScene)
  {
    this->setKSDLViewNode(nullptr);
  }
  // During a batch the refit is left to EndBatchProcessEvent, connected above.
  if (newScene && !newScene->IsBatchProcessing())
  {
    this->updateBounds();
  }
}

//-----------------------------------------------------------------------------
void qKSDLNavigationView::setKSDLViewNode(vtkKSDLViewNode* newViewNode)
{
  Q_D(qKSDLNavigationView);
  if (newViewNode == d->ViewNode)
  {
    return;
  }
  this->qvtkReconnect(d->ViewNode, newViewNode, vtkCommand::ModifiedEvent, this, SLOT(updateFromKSDLViewNode()));
  d->ViewNode = newViewNode;
  // Without a node the last color stays and the view is disabled.
  if (newViewNode)
  {
    this->setBackgroundColor(colorFromDoubles(newViewNode->GetBackgroundColor()));
  }
  this->setEnabled(newViewNode != nullptr);
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qKSDLNavigationView::ksdlViewNode() const
{
  Q_D(const qKSDLNavigationView);
  return d->ViewNode;
}

//-----------------------------------------------------------------------------
void qKSDLNavigationView::updateFromKSDLViewNode()
{
  Q_D(qKSDLNavigationView);
  if (d->ViewNode)
  {
    this->setBackgroundColor(colorFromDoubles(d->ViewNode->GetBackgroundColor()));
  }
}

//-----------------------------------------------------------------------------
void qKSDLNavigationView::updateFromKSDLScene()
{
  Q_D(qKSDLNavigationView);
  // Nodes added or removed within a batch are passed over: loading 200 nodes in one batch need not
  // refit the view 200 times, as the end of the batch calls this slot too.
  if (d->KSDLScene && !d->KSDLScene->IsBatchProcessing())
  {
    this->updateBounds();
  }
}
