// The context menus of qKSDLSubjectHierarchyTreeView: the plug-ins' actions
// on items, on the scene and on the visibility buttons.
#include "qKSDLSubjectHierarchyTreeView_p.h"

//-----------------------------------------------------------------------------
// Context menus
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::setPluginAllowList(QStringList allowList)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The new list replaces the old one whole. Nothing else happens here: no menu is rebuilt and no
  // action is shown or hidden.
  d->PluginAllowList = allowList;
}

void qKSDLSubjectHierarchyTreeView::setPluginAllowlist(QStringList allowList)
{
  this->setPluginAllowList(allowList);
}

void qKSDLSubjectHierarchyTreeView::setPluginBlockList(QStringList blockList)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  d->PluginBlockList = blockList;
}

void qKSDLSubjectHierarchyTreeView::setPluginBlocklist(QStringList blockList)
{
  this->setPluginBlockList(blockList);
}

void qKSDLSubjectHierarchyTreeView::disablePlugin(QString plugin)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // The name is appended to whatever the block list holds, so disabling the same plug-in twice
  // stores it twice. A later setPluginBlockList() replaces the list and drops names added here.
  d->PluginBlockList << plugin;
}

void qKSDLSubjectHierarchyTreeView::setPluginWhitelist(QStringList allowList)
{
  // The old name still works: it warns on each call, then forwards to the same setter as the
  // silent spelling variant above.
  qWarning("qKSDLSubjectHierarchyTreeView::setPluginWhitelist is deprecated. Use setPluginAllowlist instead.");
  this->setPluginAllowList(allowList);
}

void qKSDLSubjectHierarchyTreeView::setPluginBlacklist(QStringList blockList)
{
  qWarning("qKSDLSubjectHierarchyTreeView::setPluginBlacklist is deprecated. Use setPluginBlocklist instead.");
  this->setPluginBlockList(blockList);
}

QStringList qKSDLSubjectHierarchyTreeView::pluginAllowList() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->PluginAllowList;
}

QStringList qKSDLSubjectHierarchyTreeView::pluginBlockList() const
{
  Q_D(const qKSDLSubjectHierarchyTreeView);
  return d->PluginBlockList;
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::execMenu(QMenu* menu, const QPoint& globalPosition)
{
  // exec() runs its own event loop and returns only once the menu has closed. The menu must
  // therefore be populated before this call, and state of the view may have changed by the time it
  // returns.
  menu->exec(globalPosition);
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onCustomContextMenu(const QPoint& point)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  if (!d->ContextMenuEnabled || !d->SubjectHierarchyNode)
  {
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The handler is one instance shared by every tree view, so this view announces itself before
  // menus are updated or plug-ins are asked for their actions.
  handler->setCurrentTreeView(this);
  // Plug-ins registered after the menus were built take part from now on.
  if (handler->lastPluginRegistrationTime.isValid() &&
      (!d->LastContextMenuUpdateTime.isValid() || handler->lastPluginRegistrationTime > d->LastContextMenuUpdateTime))
  {
    // With no update time recorded yet, any valid registration time leads here. Otherwise only a
    // strictly later registration does: plug-ins registered at 10:00:05 against an update at
    // 10:00:03 cause a rebuild, equal times do not.
    d->updateMenuActions();
  }

  // The point is in viewport coordinates, which indexAt() and visualRect() expect as well. Only
  // the popup position needs the global form.
  const QPoint globalPoint = this->viewport()->mapToGlobal(point);
  const QModelIndex index = this->indexAt(point);
  const QRect indexRect = this->visualRect(index);
  QStyleOptionViewItem option = this->viewOptions();
  // The style places the decoration inside option.rect and according to the icon data of the
  // option, so the rectangle and the delegate's values for this index must both be set before
  // subElementRect() is asked.
  option.rect = indexRect;
  d->ItemDelegate->initStyleOptionForIndex(&option, index);
  const QRect decorationRect = this->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
  // The column and the flags are compared with those of the source model, so the proxy index is
  // mapped first. A click on empty space gives an invalid index, whose column is -1.
  const QModelIndex sourceIndex = d->SortFilterModel->mapToSource(index);
  const vtkIdType itemID = d->SortFilterModel->subjectHierarchyItemFromIndex(index);
  const int column = sourceIndex.column();

  // The plug-ins' actions work on the handler's current items, which another
  // view (another module's tree) may have changed since this view's
  // selection did: a right-click on a row that was already selected changes
  // no selection. The menu acts on the right-clicked row: this view's
  // selection when the row is part of it (or the click is on empty space),
  // else the row alone (a right-click on a row button does not select).
  QList<vtkIdType> menuItems = d->SelectedItems;
  if (itemID != InvalidItemID && itemID != d->SubjectHierarchyNode->GetSceneItemID() && !menuItems.contains(itemID))
  {
    // With items 5 and 7 selected, a right-click on 9 gives the list {9}, while a right-click on 7
    // or on empty space keeps {5, 7}.
    menuItems = QList<vtkIdType>() << itemID;
  }
  if (menuItems.isEmpty())
  {
    // The list can only be empty here when the click hit empty space or the scene item, since any
    // other row was put in above. Both cases give the scene item, so the handler never receives an
    // empty list.
    menuItems << (itemID != InvalidItemID ? itemID : d->SubjectHierarchyNode->GetSceneItemID());
  }
  // This has to come before the populate calls below, so that plug-ins deciding which actions to
  // show already find the items of this menu.
  handler->setCurrentItems(menuItems);

  // In the visibility and colour columns the whole cell counts as the button, not just the icon.
  // In other columns the click must hit the decoration itself to get a special menu.
  const bool onButtonCell = sourceIndex.isValid() && indexRect.contains(point) &&
                            (column == d->Model->visibilityColumn() || column == d->Model->colorColumn());
  // A disabled cell skips the special menus and falls through to the ordinary one at the end.
  if ((onButtonCell || decorationRect.contains(point)) && (d->Model->flags(sourceIndex) & Qt::ItemIsEnabled))
  {
    if ((column == d->Model->visibilityColumn() || column == d->Model->colorColumn()) && itemID != InvalidItemID)
    {
      // With no or one selected item the clicked row gets its own visibility menu. From two on,
      // the node menu opens instead, where populateContextMenuForItem() offers hide, show and
      // toggle for the whole selection.
      if (d->SelectedItems.size() < 2)
      {
        this->populateVisibilityContextMenuForItem(itemID);
        this->execMenu(d->VisibilityMenu, globalPoint);
      }
      else
      {
        this->populateContextMenuForItem(itemID);
        this->execMenu(d->NodeMenu, globalPoint);
      }
      return;
    }
    // Without a selection a click on the transform icon opens no transform menu; it goes on to the
    // ordinary menu below.
    if (column == d->Model->transformColumn() && itemID != InvalidItemID && !d->SelectedItems.isEmpty())
    {
      this->populateTransformContextMenuForItem(itemID);
      this->execMenu(d->TransformMenu, globalPoint);
      return;
    }
  }

  this->populateContextMenuForItem(itemID);
  // This test must match the scene test in populateContextMenuForItem(), or the menu that opens
  // would not be the one that was prepared.
  if (itemID == InvalidItemID || itemID == d->SubjectHierarchyNode->GetSceneItemID())
  {
    this->execMenu(d->SceneMenu, globalPoint);
  }
  else
  {
    this->execMenu(d->NodeMenu, globalPoint);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::onButtonContextMenuRequested(const QPoint& pos)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  // sender() is only set while a signal is being delivered, so a direct call of this slot ends
  // here without a menu.
  QWidget* button = qobject_cast<QWidget*>(this->sender());
  if (!button)
  {
    return;
  }
  // The menu's event loop may scroll or lay the view out: the button stays.
  const QScopedValueRollback<QPointer<QWidget>> inUse(d->RowButtonInUse, button);
  // The button reports positions relative to itself. As an index widget it is a child of the
  // viewport, so mapping to the parent gives viewport coordinates: (5, 6) on a button at (200, 40)
  // becomes (205, 46).
  this->onCustomContextMenu(button->mapToParent(pos));
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::populateContextMenuForItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // All plug-ins are reset, not just the enabled ones: an action left visible by an earlier menu
  // would otherwise show up again in this one.
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->allPlugins())
  {
    plugin->hideAllContextMenuActions();
  }
  const vtkIdType sceneItemID = shNode->GetSceneItemID();
  if (itemID != InvalidItemID && d->SelectedItems.size() >= 2 && itemID != sceneItemID)
  {
    // The menu acts on the selection as a whole: only plug-in-free entries.
    d->EditAction->setVisible(false);
    d->RenameAction->setVisible(false);
    d->HideAction->setVisible(true);
    d->ShowAction->setVisible(true);
    d->ToggleVisibilityAction->setVisible(true);
    d->SelectPluginAction->setVisible(false);
    for (QAction* action : d->AddNodeMenuActions)
    {
      action->setVisible(false);
    }
    return;
  }
  const bool sceneMenu = itemID == InvalidItemID || itemID == sceneItemID;
  const vtkIdType menuItemID = sceneMenu ? sceneItemID : this->currentItem();
  for (QAction* action : d->AddNodeMenuActions)
  {
    action->setVisible(d->AddNodeMenuActionVisible && sceneMenu);
  }
  if (sceneMenu)
  {
    d->EditAction->setVisible(false);
    d->RenameAction->setVisible(false);
    d->HideAction->setVisible(false);
    d->ShowAction->setVisible(false);
    d->ToggleVisibilityAction->setVisible(false);
    d->SelectPluginAction->setVisible(false);
  }
  else
  {
    // An item without an owner name is not looked up at all. The null owner then only hides the
    // edit entry, because the condition below stops before it calls the plug-in.
    qTarnelSubjectHierarchyAbstractPlugin* owner = shNode->GetItemOwnerPluginName(menuItemID).empty()
                                                     ? nullptr
                                                     : handler->getOwnerPluginForSubjectHierarchyItem(menuItemID);
    d->EditAction->setVisible(d->EditActionVisible && owner && owner->canEditProperties(menuItemID));
    d->RenameAction->setVisible(true);
    d->HideAction->setVisible(false);
    d->ShowAction->setVisible(false);
    d->ToggleVisibilityAction->setVisible(false);
    d->SelectPluginAction->setVisible(d->SelectRoleSubMenuVisible);
  }
  // This runs last, on top of the hidden state set above, and for the scene menu too, where the
  // plug-ins are given the scene item.
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->enabledPlugins())
  {
    plugin->showContextMenuActionsForItem(menuItemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::populateVisibilityContextMenuForItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  // The scene has no visibility menu. Returning before the hide loop leaves the plug-ins' actions
  // as the previous menu set them.
  if (itemID == InvalidItemID || itemID == shNode->GetSceneItemID())
  {
    qWarning("%s: Invalid subject hierarchy item for visibility context menu: %lld", Q_FUNC_INFO,
      static_cast<long long>(itemID));
    return;
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    plugin->hideAllContextMenuActions();
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : d->enabledPlugins())
  {
    plugin->showVisibilityContextMenuActionsForItem(itemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::populateTransformContextMenuForItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  if (itemID == InvalidItemID || itemID == shNode->GetSceneItemID())
  {
    qWarning("%s: Invalid subject hierarchy item for transform context menu: %lld", Q_FUNC_INFO,
      static_cast<long long>(itemID));
    return;
  }
  // The list is fetched once and used for both building and showing, so the actions put into the
  // menu and those made visible come from the same plug-ins.
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> plugins = d->enabledPlugins();
  QList<QAction*> transformActions;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    transformActions << plugin->transformContextMenuActions();
  }
  // Unlike the other two populate methods, which only switch visibility, this one fills its menu
  // on each request. The actions are then all hidden, and each plug-in shows those that suit the
  // item.
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(d->TransformMenu, transformActions);
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : qTarnelSubjectHierarchyPluginHandler::instance()->allPlugins())
  {
    plugin->hideAllContextMenuActions();
  }
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : plugins)
  {
    plugin->showTransformContextMenuActionsForItem(itemID);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyTreeView::updateSelectPluginActions()
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  const vtkIdType itemID = this->currentItem();
  if (itemID == InvalidItemID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  const QString ownerName = QString::fromStdString(shNode->GetItemOwnerPluginName(itemID));
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const QList<qTarnelSubjectHierarchyAbstractPlugin*> enabled = d->enabledPlugins();
  for (QAction* action : d->SelectPluginActions)
  {
    const QString name = action->data().toString();
    qTarnelSubjectHierarchyAbstractPlugin* plugin = handler->pluginByName(name);
    const bool isOwner = name == ownerName;
    const double confidence = plugin ? plugin->canOwnSubjectHierarchyItem(itemID) : 0.0;
    // The current owner stays listed whatever its confidence, even when it is disabled or no
    // longer found by name. Any other plug-in must exist, be enabled and report a confidence above
    // zero.
    if (!isOwner && (!plugin || confidence <= 0.0 || !enabled.contains(plugin)))
    {
      action->setVisible(false);
    }
    else
    {
      // A confidence of 0.7 is shown as 70%, without decimals. An owner that is not found appears
      // under its plain name, with an empty item name and 0%.
      action->setText(QString("%1: '%2', (%3%)")
                        .arg(plugin ? plugin->roleForPlugin() : name)
                        .arg(plugin ? plugin->displayedItemName(itemID) : QString())
                        .arg(confidence * 100.0, 0, 'f', 0));
      action->setVisible(true);
    }
    // Hidden actions are updated as well, so the check mark of a former owner does not linger.
    action->setChecked(isOwner);
  }
}

//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyTreeView::showContextMenuHint(bool visibility)
{
  Q_D(qKSDLSubjectHierarchyTreeView);
  vtkKSDLSubjectHierarchyNode* shNode = d->SubjectHierarchyNode;
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return false;
  }
  vtkIdType itemID = this->currentItem();
  // The current item is used only if it has a display node. Otherwise the whole tree is searched
  // and the first suitable item is taken.
  if (itemID == InvalidItemID || !shNode->GetDisplayNodeForItem(itemID))
  {
    itemID = InvalidItemID;
    std::vector<vtkIdType> items;
    shNode->GetItemChildren(shNode->GetSceneItemID(), items, true);
    for (vtkIdType candidate : items)
    {
      // Items with children are passed over, except virtual branch parents, which are judged like
      // leaves.
      if (shNode->GetNumberOfItemChildren(candidate, false) > 0 && !shNode->IsItemVirtualBranchParent(candidate))
      {
        continue;
      }
      // A scalar volume qualifies even without a display node.
      if (shNode->GetDisplayNodeForItem(candidate) ||
          vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(candidate)))
      {
        itemID = candidate;
        break;
      }
    }
  }
  if (itemID == InvalidItemID)
  {
    return false;
  }
  const QPixmap pixmap = this->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "PNG");
  // The icon is embedded in the rich text as base64 PNG data, so the tooltip needs no image file.
  const QString picture = QString("<img src='data:image/png;base64, %0'>").arg(QString::fromLatin1(bytes.toBase64()));
  QString text;
  QPoint position;
  if (visibility)
  {
    text = "<div align=\"left\" style=\"font-size:10pt;\"><!--&uarr;<br/>-->Right-click the visibility<br/>button of "
           "an item to<br/>access additional<br/>visibility options</div><br/>" +
           picture;
    const QRect rect =
      this->visualRect(d->SortFilterModel->indexFromSubjectHierarchyItem(itemID, d->Model->visibilityColumn()));
    // QRect::bottom() is the last pixel row inside the rectangle, so adding 1 puts the tip just
    // below the cell. A cell with left 200, width 24 and bottom 59 gives (212, 60).
    position = QPoint(rect.left() + rect.width() / 2, rect.bottom() + 1);
  }
  else
  {
    text = "<div align=\"left\" style=\"font-size:10pt;\"><!--&uarr;<br/>-->Right-click an item<br/>to access "
           "additional<br/>options</div><br/>" +
           picture;
    const QRect rect =
      this->visualRect(d->SortFilterModel->indexFromSubjectHierarchyItem(itemID, d->Model->nameColumn()));
    // The name column is usually wide, so the tip is placed near its start: left 20 and width 300
    // give x = 70.
    position = QPoint(rect.left() + rect.width() / 6, rect.bottom() + 1);
  }
  QToolTip::showText(this->viewport()->mapToGlobal(position), text, this);
  return true;
}
