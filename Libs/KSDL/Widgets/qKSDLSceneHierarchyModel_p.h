#ifndef qKSDLSceneHierarchyModel_p_h
#define qKSDLSceneHierarchyModel_p_h

//  This file is not part of the public interface of the library.

#include "qKSDLSceneHierarchyModel.h"
#include "qKSDLSceneModel_p.h"

class vtkKSDLHierarchyNode;

class QKSDLWIDGETS_EXPORT qKSDLSceneHierarchyModelPrivate : public qKSDLSceneModelPrivate
{
protected:
  Q_DECLARE_PUBLIC(qKSDLSceneHierarchyModel);

public:
  typedef qKSDLSceneModelPrivate Superclass;
  qKSDLSceneHierarchyModelPrivate(qKSDLSceneHierarchyModel& object);
  virtual void init();
  /// A new hierarchy node, owned by the caller.
  virtual vtkKSDLHierarchyNode* CreateHierarchyNode() const;

  int ExpandColumn = -1;
};

#endif
