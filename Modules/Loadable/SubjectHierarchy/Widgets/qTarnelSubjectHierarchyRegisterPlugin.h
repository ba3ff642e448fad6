#ifndef qTarnelSubjectHierarchyRegisterPlugin_h
#define qTarnelSubjectHierarchyRegisterPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyRegisterPluginPrivate;

/// \brief The built-in plug-in "Register": registers one volume to another
/// from the context menu in two steps. "Register this..." marks the first
/// volume as the moving image; on a second volume "Register ... to this
/// using..." offers rigid or B-spline image-based registration (a parameter
/// set of the registration tool, opened in its panel for the user to run)
/// and interactive landmark registration. It owns no items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyRegisterPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyRegisterPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyRegisterPlugin() override;

  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

  /// The item chosen as moving image; 0 when no registration is under way.
  vtkIdType movingItemID = 0;

protected Q_SLOTS:
  /// Makes the current item the moving image.
  void registerCurrentItemTo();
  void registerImageBasedRigid();
  void registerImageBasedBSpline();
  void registerInteractiveLandmark();
  void cancel();

protected:
  void registerImageBased(bool rigid);

  QScopedPointer<qTarnelSubjectHierarchyRegisterPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyRegisterPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyRegisterPlugin);
};

#endif
