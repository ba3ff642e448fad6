/*
 * Shows the 3D props of another renderer in a small view with its own camera and a white outline
 * around them. setRendererToListen() observes the end of each render of that renderer; the
 * callback mirrors its props through synchronizeProps(), refits outline and camera with
 * updateBounds() if the set changed, and schedules a render. The props are shared, not copied, so
 * changes to their look appear in both views.
 */
#include "ctkVTKThumbnailView.h"
#include "ctkVTKRenderView_p.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCornerAnnotation.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkOutlineSource.h>
#include <vtkPolyDataMapper.h>
#include <vtkProp3D.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkWeakPointer.h>

#include <QSet>

//----------------------------------------------------------------------------
class ctkVTKThumbnailViewPrivate : public ctkVTKRenderViewPrivate
{
  Q_DECLARE_PUBLIC(ctkVTKThumbnailView);

public:
  ctkVTKThumbnailViewPrivate(ctkVTKThumbnailView& object)
    : ctkVTKRenderViewPrivate(object)
  {
    this->OrientationWidgetVisible = false;
  }
  // The observer holds a raw pointer to the view, and the listened renderer may outlive it.
  ~ctkVTKThumbnailViewPrivate() override { this->stopListening(); }

  void init() override
  {
    this->ctkVTKRenderViewPrivate::init();
    this->Outline = vtkSmartPointer<vtkOutlineSource>::New();
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(this->Outline->GetOutputPort());
    this->OutlineActor = vtkSmartPointer<vtkActor>::New();
    this->OutlineActor->SetMapper(mapper);
    this->OutlineActor->GetProperty()->SetColor(1., 1., 1.);
    this->OutlineActor->PickableOff();
    this->OutlineActor->SetVisibility(0);
    this->Renderer->AddViewProp(this->OutlineActor);
    this->updateRenderers();
  }

  // Leaves Listened as it is and clears the tag, so a second call does nothing.
  void stopListening()
  {
    if (this->Listened && this->ListenedObserver)
    {
      this->Listened->RemoveObserver(this->ListenedObserver);
    }
    this->ListenedObserver = 0;
  }

  /// Mirrors the 3D props of the listened renderer; returns true when the
  /// set of props changed.
  bool synchronizeProps()
  {
    QSet<vtkProp*> wanted;
    if (this->Listened)
    {
      vtkPropCollection* props = this->Listened->GetViewProps();
      vtkCollectionSimpleIterator it;
      props->InitTraversal(it);
      while (vtkProp* prop = props->GetNextProp(it))
      {
        // Props that are not 3D, such as corner annotations, are left out.
        if (vtkProp3D::SafeDownCast(prop))
        {
          wanted.insert(prop);
        }
      }
    }
    bool changed = false;
    // Loops over a copy because Mirrored is changed inside. With A and B mirrored and B and C
    // wanted, A is removed here, C is added below and the result is true.
    for (vtkProp* prop : QSet<vtkProp*>(this->Mirrored))
    {
      if (!wanted.contains(prop))
      {
        this->Renderer->RemoveViewProp(prop);
        this->Mirrored.remove(prop);
        changed = true;
      }
    }
    for (vtkProp* prop : wanted)
    {
      if (!this->Mirrored.contains(prop))
      {
        this->Renderer->AddViewProp(prop);
        this->Mirrored.insert(prop);
        changed = true;
      }
    }
    return changed;
  }

  vtkWeakPointer<vtkRenderer> Listened;
  unsigned long ListenedObserver = 0;
  // Props added by synchronizeProps(), kept alive by the Renderer's own references. The outline is
  // not listed, so it is not removed with them.
  QSet<vtkProp*> Mirrored;
  vtkSmartPointer<vtkOutlineSource> Outline;
  vtkSmartPointer<vtkActor> OutlineActor;
};

//----------------------------------------------------------------------------
ctkVTKThumbnailView::ctkVTKThumbnailView(QWidget* parent)
  : Superclass(new ctkVTKThumbnailViewPrivate(*this), parent)
{
  Q_D(ctkVTKThumbnailView);
  d->init();
}

//----------------------------------------------------------------------------
ctkVTKThumbnailView::~ctkVTKThumbnailView() = default;

//----------------------------------------------------------------------------
vtkRenderer* ctkVTKThumbnailView::rendererToListen() const
{
  Q_D(const ctkVTKThumbnailView);
  return d->Listened;
}

//----------------------------------------------------------------------------
void ctkVTKThumbnailView::setRendererToListen(vtkRenderer* renderer)
{
  Q_D(ctkVTKThumbnailView);
  if (renderer == d->Listened)
  {
    return;
  }
  // Listening to itself would make each finished render schedule the next one.
  if (renderer == d->Renderer)
  {
    qWarning("ctkVTKThumbnailView::setRendererToListen: a thumbnail cannot listen to itself");
    return;
  }
  // Must come before the assignment, because it removes the observer from the old renderer.
  d->stopListening();
  d->Listened = renderer;
  if (renderer)
  {
    vtkNew<vtkCallbackCommand> command;
    command->SetClientData(this);
    command->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
      ctkVTKThumbnailView* view = static_cast<ctkVTKThumbnailView*>(clientData);
      if (view->d_func()->synchronizeProps())
      {
        view->updateBounds();
      }
      view->scheduleRender();
    });
    // The renderer keeps its own reference to the command, which therefore outlives this block.
    d->ListenedObserver = renderer->AddObserver(vtkCommand::EndEvent, command);
  }
  d->synchronizeProps();
  this->updateBounds();
}

//----------------------------------------------------------------------------
void ctkVTKThumbnailView::updateBounds()
{
  Q_D(ctkVTKThumbnailView);
  // Hidden first so that the old box does not count as content: after a shrink from 0..10 to 0..4
  // it would still give 0..10.
  d->OutlineActor->SetVisibility(0);
  double bounds[6];
  d->Renderer->ComputeVisiblePropBounds(bounds);
  // Fails when nothing is visible; the outline then stays hidden and the camera stays put.
  if (vtkMath::AreBoundsInitialized(bounds))
  {
    d->Outline->SetBounds(bounds);
    d->OutlineActor->SetVisibility(1);
    d->Renderer->ResetCamera(bounds);
  }
  this->scheduleRender();
}
