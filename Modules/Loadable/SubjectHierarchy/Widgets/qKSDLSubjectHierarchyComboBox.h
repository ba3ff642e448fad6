/*
 * Declares a combo box whose popup is a tree of subject hierarchy items instead of a flat list. A
 * scene goes in through setKSDLScene, a choice through setCurrentItem, setCurrentNode or the
 * popup, and the result is read back with currentItem or currentNode or followed through the two
 * signals. Items are named by the vtkIdType IDs of the subject hierarchy node, not by row numbers.
 * The display options and filters are mostly Qt properties as well, so they can be set in a form
 * file as well as from code.
 */
#ifndef qKSDLSubjectHierarchyComboBox_h
#define qKSDLSubjectHierarchyComboBox_h

#include "qTarnelSubjectHierarchyModuleWidgetsExport.h"

#include <ctkComboBox.h>
#include <ctkVTKObject.h>

#include <QVariant>

#include <vtkType.h>

class qKSDLSortFilterSubjectHierarchyProxyModel;
class qKSDLSubjectHierarchyComboBoxPrivate;
class qKSDLSubjectHierarchyModel;
class qKSDLSubjectHierarchyTreeView;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLSubjectHierarchyNode;
class vtkObject;

/// \brief Picks one subject hierarchy item in a compact field.
///
/// Closed, it shows the picked item's name, by default after the names of
/// its ancestors, with the icon of its owner plug-in. Opened, it shows a
/// subject hierarchy tree view sized to the number of shown items, or a
/// one-line explanation when there is nothing to pick. Selection, filters,
/// root item and plug-in lists are those of the embedded tree view.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qKSDLSubjectHierarchyComboBox : public ctkComboBox
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool showRootItem READ showRootItem WRITE setShowRootItem)
  Q_PROPERTY(bool highlightReferencedItems READ highlightReferencedItems WRITE setHighlightReferencedItems)
  Q_PROPERTY(int maximumNumberOfShownItems READ maximumNumberOfShownItems WRITE setMaximumNumberOfShownItems)
  Q_PROPERTY(bool alignPopupVertically READ alignPopupVertically WRITE setAlignPopupVertically)
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(QString noneDisplay READ noneDisplay WRITE setNoneDisplay)
  Q_PROPERTY(bool showCurrentItemParents READ showCurrentItemParents WRITE setShowCurrentItemParents)
  Q_PROPERTY(bool showEmptyHierarchyItems READ showEmptyHierarchyItems WRITE setShowEmptyHierarchyItems)
  Q_PROPERTY(QStringList includeItemAttributeNamesFilter READ includeItemAttributeNamesFilter WRITE
      setIncludeItemAttributeNamesFilter)
  Q_PROPERTY(QStringList includeNodeAttributeNamesFilter READ includeNodeAttributeNamesFilter WRITE
      setIncludeNodeAttributeNamesFilter)
  Q_PROPERTY(QStringList excludeItemAttributeNamesFilter READ excludeItemAttributeNamesFilter WRITE
      setExcludeItemAttributeNamesFilter)
  Q_PROPERTY(QStringList excludeNodeAttributeNamesFilter READ excludeNodeAttributeNamesFilter WRITE
      setExcludeNodeAttributeNamesFilter)
  Q_PROPERTY(QString attributeNameFilter READ attributeNameFilter WRITE setAttributeNameFilter)
  Q_PROPERTY(QString attributeValueFilter READ attributeValueFilter WRITE setAttributeValueFilter)
  Q_PROPERTY(QStringList nodeTypes READ nodeTypes WRITE setNodeTypes)

public:
  typedef ctkComboBox Superclass;
  // The constructor is explicit, so a QWidget pointer never turns into a combo box by implicit
  // conversion. A parent, when given, deletes the widget as usual in Qt.
  explicit qKSDLSubjectHierarchyComboBox(QWidget* parent = nullptr);
  // Has to be defined where the private class is complete, because QScopedPointer deletes d_ptr
  // through that type.
  ~qKSDLSubjectHierarchyComboBox() override;

  // Q_INVOKABLE enters a plain method in the meta-object, so that it can be called by name, for
  // instance from a script.
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;
  Q_INVOKABLE vtkKSDLSubjectHierarchyNode* subjectHierarchyNode() const;
  /// Clears the tree view's selection; the title shows "no item".
  Q_INVOKABLE void clearSelection();
  // Answers with a subject hierarchy item ID, which is a different number from the row that
  // QComboBox::currentIndex() gives.
  Q_INVOKABLE vtkIdType currentItem() const;
  Q_INVOKABLE vtkIdType rootItem() const;
  Q_INVOKABLE virtual vtkKSDLNode* currentNode() const;
  Q_INVOKABLE virtual void setCurrentNode(vtkKSDLNode* node);

  bool showRootItem() const;
  void setShowRootItem(bool show);
  bool highlightReferencedItems() const;
  void setHighlightReferencedItems(bool highlightOn);
  int maximumNumberOfShownItems() const;
  void setMaximumNumberOfShownItems(int maxNumberOfShownItems);
  bool alignPopupVertically() const;
  void setAlignPopupVertically(bool align);
  bool noneEnabled() const;
  void setNoneEnabled(bool enable);
  QString noneDisplay() const;
  void setNoneDisplay(const QString& displayName);
  bool showCurrentItemParents() const;
  void setShowCurrentItemParents(bool show);
  bool showEmptyHierarchyItems() const;
  void setShowEmptyHierarchyItems(bool show);
  QStringList includeItemAttributeNamesFilter() const;
  QStringList includeNodeAttributeNamesFilter() const;
  QStringList excludeItemAttributeNamesFilter() const;
  QStringList excludeNodeAttributeNamesFilter() const;
  QString attributeNameFilter() const;
  QString attributeValueFilter() const;
  QStringList nodeTypes() const;

  Q_INVOKABLE void addItemAttributeFilter(QString attributeName, QVariant attributeValue = QString(),
    bool include = true);
  Q_INVOKABLE void removeItemAttributeFilter(QString attributeName, QVariant attributeValue, bool include);
  // Chosen over the overload above by the number of arguments. Neither has default values, so a
  // caller states explicitly whether an include or an exclude filter is meant.
  Q_INVOKABLE void removeItemAttributeFilter(QString attributeName, bool include);
  Q_INVOKABLE void addNodeAttributeFilter(QString attributeName, QVariant attributeValue = QString(),
    bool include = true, QString className = QString());
  Q_INVOKABLE void removeNodeAttributeFilter(QString attributeName, QVariant attributeValue, bool include,
    QString className);
  // Two arguments select this overload and four the one above; there is no form with three.
  Q_INVOKABLE void removeNodeAttributeFilter(QString attributeName, bool include);
  Q_INVOKABLE void setLevelFilter(const QStringList& levelFilter);
  Q_INVOKABLE void setNodeTypes(const QStringList& types);
  Q_INVOKABLE void setHideChildNodeTypes(const QStringList& types);

  Q_INVOKABLE qKSDLSortFilterSubjectHierarchyProxyModel* sortFilterProxyModel() const;
  Q_INVOKABLE qKSDLSubjectHierarchyModel* model() const;

  /// Shows the tree view (or the message) under or over the combo box.
  void showPopup() override;

public Q_SLOTS:
  // A slot, so a signal that carries a new scene can be connected to it directly.
  virtual void setKSDLScene(vtkKSDLScene* scene);
  virtual void setCurrentItem(vtkIdType itemID);
  virtual void setRootItem(vtkIdType itemID);
  void setPluginAllowlist(QStringList allowList);
  void setPluginBlocklist(QStringList blockList);
  void disablePlugin(QString plugin);
  /// Deprecated: setPluginAllowlist.
  void setPluginWhitelist(QStringList allowList);
  /// Deprecated: setPluginBlocklist.
  void setPluginBlacklist(QStringList blockList);
  void setIncludeItemAttributeNamesFilter(QStringList filter);
  void setIncludeNodeAttributeNamesFilter(QStringList filter);
  void setExcludeItemAttributeNamesFilter(QStringList filter);
  void setExcludeNodeAttributeNamesFilter(QStringList filter);
  void setAttributeNameFilter(const QString& attributeName);
  void setAttributeValueFilter(const QString& attributeValue);

Q_SIGNALS:
  // A queued connection needs vtkIdType registered with Qt under exactly this spelling; the init()
  // of the model's private class does that.
  void currentItemChanged(vtkIdType itemID);
  void currentItemModified(vtkIdType itemID);

protected Q_SLOTS:
  /// Title: the item's name after its ancestors' names; icon: its owner's.
  void updateComboBoxTitleAndIcon(vtkIdType itemID);
  // Public in QComboBox but protected here: it can still be called through a QComboBox pointer,
  // not through a pointer to this class from outside.
  void hidePopup() override;
  // Takes a plain vtkObject because VTK-to-Qt connections deliver the calling object under that
  // type.
  virtual void onKSDLSceneCloseEnded(vtkObject* sceneObject);

protected:
  void mousePressEvent(QMouseEvent* event) override;

  // Owned by this object and deleted with it. Since the private class is only declared here,
  // fields can be added to it without changing the layout that users of this header compile
  // against.
  QScopedPointer<qKSDLSubjectHierarchyComboBoxPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSubjectHierarchyComboBox);
  Q_DISABLE_COPY(qKSDLSubjectHierarchyComboBox);
};

#endif
