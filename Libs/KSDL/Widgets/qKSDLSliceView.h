#ifndef qKSDLSliceView_h
#define qKSDLSliceView_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKSliceView.h>

#include <QCursor>
#include <QList>

class qKSDLSliceViewPrivate;
class vtkCollection;
class vtkKSDLAbstractDisplayableManager;
class vtkKSDLDisplayableManagerGroup;
class vtkKSDLScene;
class vtkKSDLSliceNode;
class vtkKSDLSliceViewInteractorStyle;

/// \brief Render view of one slice viewer.
///
/// Sets up the slice-view displayable managers on its renderer, binds them to
/// a slice node, gives interaction to the slice-view interactor style, pauses
/// rendering while the scene runs a batch and shows the subject hierarchy
/// items dropped onto it (payloads of qKSDLUtils::mimeDataToSubjectHierarchyItemIDs).
class QKSDLWIDGETS_EXPORT qKSDLSliceView : public ctkVTKSliceView
{
  Q_OBJECT
public:
  typedef ctkVTKSliceView Superclass;
  explicit qKSDLSliceView(QWidget* parent = nullptr);
  ~qKSDLSliceView() override;

  Q_INVOKABLE vtkKSDLSliceViewInteractorStyle* interactorObserver() const;
  /// Creates one manager of that class and adds it to the view's group.
  Q_INVOKABLE void addDisplayableManager(const QString& displayableManager);
  /// Appends the managers of the group to \a displayableManagers.
  Q_INVOKABLE void getDisplayableManagers(vtkCollection* displayableManagers);
  Q_INVOKABLE vtkKSDLAbstractDisplayableManager* displayableManagerByClassName(const char* className);
  Q_INVOKABLE vtkKSDLSliceNode* ksdlSliceNode() const;
  /// Deprecated name of interactorObserver().
  Q_INVOKABLE vtkKSDLSliceViewInteractorStyle* sliceViewInteractorStyle() const;

  /// Device pixel position to slice (XYZ) coordinates.
  Q_INVOKABLE QList<double> convertDeviceToXYZ(const QList<int>& xy) const;
  Q_INVOKABLE QList<double> convertRASToXYZ(const QList<double>& ras) const;
  Q_INVOKABLE QList<double> convertXYZToRAS(const QList<double>& xyz) const;

  Q_INVOKABLE void setViewCursor(const QCursor& cursor);
  Q_INVOKABLE void unsetViewCursor();
  Q_INVOKABLE void setDefaultViewCursor(const QCursor& cursor);

  vtkKSDLDisplayableManagerGroup* displayableManagerGroup() const;
  /// The scene (null when none is set).
  vtkKSDLScene* ksdlScene() const;

  /// CTK's setInteractor, then the interactor observer is attached to the
  /// same interactor (a slot of the base view).
  void setInteractor(vtkRenderWindowInteractor* interactor) override;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene);
  void setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode);

protected:
  /// Accepts payloads that carry at least one subject hierarchy item.
  void dragEnterEvent(QDragEnterEvent* event) override;
  /// Asks the scene's subject hierarchy to show the dropped items in this
  /// view's slice node.
  void dropEvent(QDropEvent* event) override;

private:
  Q_DECLARE_PRIVATE(qKSDLSliceView);
  Q_DISABLE_COPY(qKSDLSliceView);
};

#endif
