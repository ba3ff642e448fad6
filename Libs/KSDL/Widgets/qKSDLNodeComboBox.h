/*
 * Declares a widget that fronts a QComboBox rather than deriving from it, so callers work with
 * nodes, IDs and rows instead of raw item data. Filter and action settings go in through setters,
 * many of them mirrored as Qt properties for Designer and scripts. A selection enters through the
 * setCurrentNode family and is reported outward by signals that carry it as a pointer, a flag and
 * an ID. The state is kept behind d_ptr, which subclasses can supply through the protected
 * constructor.
 */
#ifndef qKSDLNodeComboBox_h
#define qKSDLNodeComboBox_h

#include "qKSDLWidgetsExport.h"

#include <QComboBox>
#include <QWidget>

class QAbstractItemModel;
class QAction;
class vtkKSDLNode;
class vtkKSDLScene;
class qKSDLNodeFactory;
class qKSDLSceneModel;
class qKSDLSortFilterProxyModel;
class qKSDLNodeComboBoxPrivate;

/// \brief Selector of one node of the scene, with an optional "None" entry
/// and action entries (create, rename, edit, delete, user actions).
class QKSDLWIDGETS_EXPORT qKSDLNodeComboBox : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(
    QString currentNodeID READ currentNodeID WRITE setCurrentNodeID NOTIFY currentNodeIDChanged DESIGNABLE false)
  Q_PROPERTY(QString currentNodeId READ currentNodeId WRITE setCurrentNode DESIGNABLE false)
  Q_PROPERTY(QStringList nodeTypes READ nodeTypes WRITE setNodeTypes)
  Q_PROPERTY(bool showHidden READ showHidden WRITE setShowHidden)
  Q_PROPERTY(bool showChildNodeTypes READ showChildNodeTypes WRITE setShowChildNodeTypes)
  Q_PROPERTY(QStringList hideChildNodeTypes READ hideChildNodeTypes WRITE setHideChildNodeTypes)
  Q_PROPERTY(QString baseName READ baseName WRITE setBaseName)
  Q_PROPERTY(bool noneEnabled READ noneEnabled WRITE setNoneEnabled)
  Q_PROPERTY(bool addEnabled READ addEnabled WRITE setAddEnabled)
  Q_PROPERTY(bool removeEnabled READ removeEnabled WRITE setRemoveEnabled)
  Q_PROPERTY(bool editEnabled READ editEnabled WRITE setEditEnabled)
  Q_PROPERTY(bool renameEnabled READ renameEnabled WRITE setRenameEnabled)
  Q_PROPERTY(QString interactionNodeSingletonTag READ interactionNodeSingletonTag WRITE setInteractionNodeSingletonTag)
  Q_PROPERTY(bool selectNodeUponCreation READ selectNodeUponCreation WRITE setSelectNodeUponCreation)
  Q_PROPERTY(QString noneDisplay READ noneDisplay WRITE setNoneDisplay)
  Q_PROPERTY(QComboBox::SizeAdjustPolicy sizeAdjustPolicy READ sizeAdjustPolicy WRITE setSizeAdjustPolicy)

public:
  typedef QWidget Superclass;
  explicit qKSDLNodeComboBox(QWidget* parent = nullptr);
  // Overload resolution also sees the protected pimpl constructor, so a bare nullptr as the sole
  // argument is ambiguous. Pass a typed pointer, or no argument at all.
  explicit qKSDLNodeComboBox(QAbstractItemModel* model, QWidget* parent = nullptr);
  // Has to be defined where qKSDLNodeComboBoxPrivate is complete, because destroying d_ptr deletes
  // an object that is only forward-declared here.
  ~qKSDLNodeComboBox() override;

  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  void setNodeTypes(const QStringList& nodeTypes);
  QStringList nodeTypes() const;
  void setShowHidden(bool);
  bool showHidden() const;
  void setShowChildNodeTypes(bool show);
  bool showChildNodeTypes() const;
  void setHideChildNodeTypes(const QStringList& nodeTypes);
  QStringList hideChildNodeTypes() const;

  void setNoneEnabled(bool enable);
  bool noneEnabled() const;
  void setAddEnabled(bool enable);
  bool addEnabled() const;
  void setRemoveEnabled(bool enable);
  bool removeEnabled() const;
  void setEditEnabled(bool enable);
  bool editEnabled() const;
  void setRenameEnabled(bool enable);
  bool renameEnabled() const;

  virtual QString interactionNodeSingletonTag() const;
  virtual void setInteractionNodeSingletonTag(const QString& tag);

  void setSelectNodeUponCreation(bool value);
  bool selectNodeUponCreation() const;

  QString noneDisplay() const;
  void setNoneDisplay(const QString& displayName);

  Q_INVOKABLE void addAttribute(const QString& nodeType, const QString& attributeName,
    const QVariant& attributeValue = QVariant());
  Q_INVOKABLE void removeAttribute(const QString& nodeType, const QString& attributeName);

  // The defaulted nodeType lets the baseName property use this as a one-argument setter, while C++
  // callers can name a type.
  void setBaseName(const QString& baseName, const QString& nodeType = "");
  QString baseName(const QString& nodeType = "") const;

  Q_INVOKABLE void setNodeTypeLabel(const QString& label, const QString& nodeType);
  Q_INVOKABLE QString nodeTypeLabel(const QString& nodeType) const;

  Q_INVOKABLE int nodeCount() const;
  Q_INVOKABLE vtkKSDLNode* nodeFromIndex(int index) const;
  Q_INVOKABLE vtkKSDLNode* currentNode() const;
  QString currentNodeID() const;
  // Backs a second property that differs from currentNodeID only in letter case. That property
  // declares no NOTIFY signal, so code that needs change notification must use currentNodeID.
  Q_INVOKABLE QString currentNodeId() const;
  // The list is returned by value but holds raw pointers, so keeping it does not keep the nodes
  // alive.
  QList<vtkKSDLNode*> nodes() const;

  Q_INVOKABLE qKSDLSortFilterProxyModel* sortFilterProxyModel() const;
  qKSDLSceneModel* sceneModel() const;
  qKSDLSceneModel* rootModel() const;
  QAbstractItemModel* model() const;
  qKSDLNodeFactory* nodeFactory() const;
  QComboBox* comboBox() const;

  QComboBox::SizeAdjustPolicy sizeAdjustPolicy() const;
  void setSizeAdjustPolicy(QComboBox::SizeAdjustPolicy policy);

  Q_INVOKABLE virtual void addMenuAction(QAction* newAction);

public Q_SLOTS:
  virtual void setKSDLScene(vtkKSDLScene* scene);
  // A literal nullptr selects this overload, since a pointer conversion ranks above building a
  // QString.
  void setCurrentNode(vtkKSDLNode* node);
  // This overload is the WRITE accessor of the currentNodeId property, so its QString signature
  // must stay available to moc.
  void setCurrentNode(const QString& nodeID);
  void setCurrentNodeID(const QString& nodeID);
  void setCurrentNodeIndex(int index);
  virtual vtkKSDLNode* addNode(QString nodeType);
  virtual vtkKSDLNode* addNode();
  virtual void removeCurrentNode();
  virtual void editCurrentNode();
  virtual void renameCurrentNode();

Q_SIGNALS:
  void currentNodeChanged(vtkKSDLNode* node);
  void currentNodeIDChanged(const QString& id);
  void nodeActivated(vtkKSDLNode* node);
  // Shares its name with the pointer signal, so connections by member pointer need qOverload or a
  // cast. A pointer whose class is only forward-declared cannot convert to vtkKSDLNode* and would
  // silently become a bool here; include the subclass header before emitting.
  void currentNodeChanged(bool validNode);
  void nodeAdded(vtkKSDLNode* node);
  void nodeAddedByUser(vtkKSDLNode* node);
  void nodeAddedByUserAction(vtkKSDLNode* node);
  void nodeAboutToBeRemoved(vtkKSDLNode* node);
  void currentNodeRenamed(const QString& newName);
  void nodeAboutToBeEdited(vtkKSDLNode* node);

protected Q_SLOTS:
  void activateExtraItem(const QModelIndex& index);
  void emitCurrentNodeChanged();
  void emitNodeActivated(int currentIndex);
  // The parameters have the shape of QAbstractItemModel::rowsInserted, where both ends are
  // inclusive: start 2 and end 4 mean three rows.
  void emitNodesAdded(const QModelIndex& parent, int start, int end);
  void emitNodesAboutToBeRemoved(const QModelIndex& parent, int start, int end);
  void refreshIfCurrentNodeHidden();

protected:
  // Lets a subclass pass in its own derived private object, so that one d_ptr serves the whole
  // hierarchy.
  qKSDLNodeComboBox(qKSDLNodeComboBoxPrivate* pimpl, QWidget* parent = nullptr);

  void changeEvent(QEvent* event) override;

  /// Asks the user for a name; replaced in tests and subclasses.
  virtual QString getNameFromDialog(const QString& title, const QString& text, bool* ok);

  void createNodeAs(const QString& nodeType);

  vtkKSDLNode* nodeFromIndex(const QModelIndex& index) const;
  void setComboBox(QComboBox* comboBox);

  // Deletes the private object with the widget. The name matters: Q_DECLARE_PRIVATE generates
  // d_func(), which reads a member called d_ptr.
  QScopedPointer<qKSDLNodeComboBoxPrivate> d_ptr;

private:
  /// currentNodeChanged(node), currentNodeChanged(bool) and currentNodeIDChanged(id), in that order.
  void emitCurrentNodeSignals(vtkKSDLNode* node);

  Q_DECLARE_PRIVATE(qKSDLNodeComboBox);
  Q_DISABLE_COPY(qKSDLNodeComboBox);
};

#endif
