#ifndef qTarnelSubjectHierarchyMarkupsPlugin_h
#define qTarnelSubjectHierarchyMarkupsPlugin_h

#include "qTarnelMarkupsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>
#include <qTarnelTerminologyNavigatorWidget.h>

#include <QScopedPointer>

#include <functional>

class qTarnelSubjectHierarchyMarkupsPluginPrivate;
class vtkKSDLMarkupsNode;

/// \brief The subject hierarchy plug-in "Markups": it owns the items of
/// markups nodes of the types registered with a widget in the markups
/// logic, gives them their icon, tooltip (with the number of control points)
/// and colour (the selected colour of the display node), offers "Flip normal"
/// for planes and the interaction-handle toggles, opens the Markups module
/// to edit them, and fills the context menu the views open on a markup
/// (rename, select, delete, refocus and jump to control points, delete the
/// markup, edit its terminology, handles).
class QTARNELMARKUPSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyMarkupsPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  qTarnelSubjectHierarchyMarkupsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyMarkupsPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  void editProperties(vtkIdType itemID) override;
  QString tooltip(vtkIdType itemID) const override;
  void setDisplayColor(vtkIdType itemID, QColor color, const qTarnelTerminologyMetadata& terminologyMetadata) override;
  QColor getDisplayColor(vtkIdType itemID, qTarnelTerminologyMetadata& terminologyMetadata) const override;
  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;
  QList<QAction*> viewContextMenuActions() const override;
  void showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData) override;

  /// Seams for the dialogs the view menu opens (tests answer them): the new
  /// name of a control point (false: cancelled), and the terminology
  /// selector (false: cancelled). Empty functions open the real dialogs.
  typedef std::function<bool(const QString& title, const QString& label, const QString& text, QString& answer)>
    TextQuestion;
  void setRenameQuestion(TextQuestion question);
  typedef std::function<bool(qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle& bundle)> TerminologyQuestion;
  void setTerminologyQuestion(TerminologyQuestion question);

public Q_SLOTS:
  void renamePoint();
  void refocusCamera();
  void deletePoint();
  void requestDeleteNode();
  void removeNodesToBeDeleted();
  void toggleSelectPoint();
  void jumpToPreviousPoint();
  void jumpToNextPoint();
  void jumpToClosestPoint();
  void editNodeTerminology();
  void toggleHandleInteractive();
  void toggleCurrentItemHandleInteractive();
  void toggleCurrentItemHandleTypeVisibility();
  void toggleHandleTypeVisibility();
  void flipPlaneNormal();

protected:
  QScopedPointer<qTarnelSubjectHierarchyMarkupsPluginPrivate> d_ptr;

private:
  /// The markups node the view menu was opened on, or null (logged after
  /// \a function).
  vtkKSDLMarkupsNode* clickedNode(const char* function) const;
  void jumpToPoint(int pointIndex);

  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyMarkupsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyMarkupsPlugin);
};

#endif
