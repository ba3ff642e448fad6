#ifndef qKSDLViewSupport_p_h
#define qKSDLViewSupport_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLUtils.h"

#include <ctkVTKAbstractView.h>
#include <ctkVTKOpenGLNativeWidget.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIdList.h>
#include <vtkInteractorStyle.h>
#include <vtkNew.h>

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QtGlobal>

/// \brief What the slice and 3D views share: cursors set on the view and its
/// render widget, and subject-hierarchy items dropped onto them.
namespace qKSDLViewSupport
{
/// The style installed on a view's interactor takes no key of its own: the
/// view's interactor observer answers the keys the views define. (VTK's
/// default keys would toggle stereo rendering, wireframe, picking and the
/// like.) A style hands an event to its observers instead of its own
/// handler as soon as it has one; this one does nothing.
inline void ignoreDefaultKeys(vtkInteractorStyle* style)
{
  vtkNew<vtkCallbackCommand> ignore;
  for (unsigned long event : { vtkCommand::CharEvent, vtkCommand::KeyPressEvent, vtkCommand::KeyReleaseEvent })
  {
    style->AddObserver(event, ignore);
  }
}

inline void setViewCursor(ctkVTKAbstractView* view, const QCursor& cursor)
{
  view->setCursor(cursor);
  if (view->VTKWidget())
  {
    view->VTKWidget()->setCursor(cursor);
  }
}

inline void unsetViewCursor(ctkVTKAbstractView* view)
{
  view->unsetCursor();
  if (view->VTKWidget())
  {
    view->VTKWidget()->setCursor(QCursor(Qt::ArrowCursor));
  }
}

inline void setDefaultViewCursor(ctkVTKAbstractView* view, const QCursor& cursor)
{
  if (view->VTKWidget())
  {
    view->VTKWidget()->setDefaultCursor(cursor);
  }
}

/// Accepts a drag that carries at least one subject-hierarchy item; false
/// leaves the event to the caller's default handling.
inline bool acceptSubjectHierarchyDrag(QDragEnterEvent* event)
{
  vtkNew<vtkIdList> itemIDs;
  qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(event->mimeData(), itemIDs);
  if (itemIDs->GetNumberOfIds() == 0)
  {
    return false;
  }
  event->accept();
  return true;
}

/// Asks the scene's subject hierarchy to show the dropped items in the view
/// of \a viewNode; \a signature names the caller in the warning given
/// without a subject hierarchy (the same text on every compiler).
inline void showDroppedItems(QDropEvent* event, vtkKSDLScene* scene, vtkKSDLAbstractViewNode* viewNode,
  const char* signature)
{
  vtkNew<vtkIdList> itemIDs;
  qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(event->mimeData(), itemIDs);
  if (itemIDs->GetNumberOfIds() == 0)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene);
  if (!shNode)
  {
    qWarning("%s failed: invalid subject hierarchy node", signature);
    return;
  }
  shNode->ShowItemsInView(itemIDs, viewNode);
}
} // namespace qKSDLViewSupport

#endif
