/*
 * Shows a text node in a Qt text editor and writes edits back, either at each editor change or on
 * an explicit save. Work is requested through signals: the two "Requested" signals are connected
 * directly to the slots that load the editor and write the node, so an emit has done its work
 * before the next statement runs. Where a mode switch or a save needs both, the write comes before
 * the load, because a load replaces the editor's text. ShownNodeText, ShownEditorText and LineEnd
 * record the last load and let a write tell untouched text from edited text.
 */
#include "qKSDLTextWidget_p.h"

#include <vtkCommand.h>

#include <QApplication>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

//-----------------------------------------------------------------------------
qKSDLTextWidgetPrivate::qKSDLTextWidgetPrivate(qKSDLTextWidget& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
qKSDLTextWidgetPrivate::~qKSDLTextWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLTextWidgetPrivate::setupUi(qTarnelWidget* widget)
{
  // Qualified so that the generated form code runs; an unqualified call would reach this virtual
  // method again and recurse without end.
  this->Ui_qKSDLTextWidget::setupUi(widget);
}

//-----------------------------------------------------------------------------
QByteArray qKSDLTextWidgetPrivate::editorTextForNode() const
{
  // The raw text keeps what the plain text would change (no-break spaces);
  // paragraphs are separated by U+2029.
  QString text = this->TextEdit->document()->toRawText();
  // With LineEnd "\r\n", an editor holding the paragraphs a and b gives "a\r\nb". No separator
  // follows the last paragraph, so a final line end in the node appears in the editor as an empty
  // last paragraph and survives the round trip.
  text.replace(QChar(QChar::ParagraphSeparator), this->LineEnd);
  return text.toUtf8();
}

//-----------------------------------------------------------------------------
qKSDLTextWidget::qKSDLTextWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLTextWidgetPrivate(*this))
{
  // Virtual dispatch inside a constructor stops at this class, so a subclass's override of setup()
  // cannot be reached from here. That is why the protected constructor leaves the call to the
  // subclass.
  this->setup();
}

//-----------------------------------------------------------------------------
qKSDLTextWidget::qKSDLTextWidget(qKSDLTextWidgetPrivate* pimpl, QWidget* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
  // The subclass calls setup() once its private part is complete.
}

//-----------------------------------------------------------------------------
qKSDLTextWidget::~qKSDLTextWidget()
{
  // Disconnects from the node and releases it while d_ptr and the child editor still exist; the
  // update this triggers uses both.
  this->setKSDLTextNode(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setup()
{
  Q_D(qKSDLTextWidget);
  d->setupUi(this);
  connect(d->TextEdit, SIGNAL(textChanged()), this, SLOT(onTextEditChanged()));
  connect(d->EditButton, SIGNAL(clicked()), this, SLOT(startEdits()));
  connect(d->CancelButton, SIGNAL(clicked()), this, SLOT(cancelEdits()));
  connect(d->SaveButton, SIGNAL(clicked()), this, SLOT(saveEdits()));
  connect(this, SIGNAL(updateWidgetFromKSDLRequested()), this, SLOT(updateWidgetFromKSDL()), Qt::DirectConnection);
  connect(this, SIGNAL(updateKSDLFromWidgetRequested()), this, SLOT(updateKSDLFromWidget()), Qt::DirectConnection);
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
vtkKSDLTextNode* qKSDLTextWidget::ksdlTextNode() const
{
  Q_D(const qKSDLTextWidget);
  return d->TextNode;
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLTextWidget::ksdlNode() const
{
  return this->ksdlTextNode();
}

//-----------------------------------------------------------------------------
QTextEdit* qKSDLTextWidget::textEditWidget() const
{
  Q_D(const qKSDLTextWidget);
  return d->TextEdit;
}

//-----------------------------------------------------------------------------
bool qKSDLTextWidget::isReadOnly() const
{
  Q_D(const qKSDLTextWidget);
  return d->ReadOnly;
}

//-----------------------------------------------------------------------------
bool qKSDLTextWidget::isAutoSave() const
{
  Q_D(const qKSDLTextWidget);
  return d->AutoSave;
}

//-----------------------------------------------------------------------------
bool qKSDLTextWidget::isEditing() const
{
  Q_D(const qKSDLTextWidget);
  return d->Editing;
}

//-----------------------------------------------------------------------------
bool qKSDLTextWidget::wordWrap() const
{
  Q_D(const qKSDLTextWidget);
  // Each mode except NoWrap counts as wrapped, including one set directly on the editor through
  // textEditWidget().
  return d->TextEdit->wordWrapMode() != QTextOption::NoWrap;
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setWordWrap(bool wordWrap)
{
  Q_D(qKSDLTextWidget);
  d->TextEdit->setWordWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setReadOnly(bool readOnly)
{
  Q_D(qKSDLTextWidget);
  if (d->ReadOnly == readOnly)
  {
    return;
  }
  d->ReadOnly = readOnly;
  // Edits under way are kept in the node; an editor showing the node's
  // text writes nothing.
  emit updateKSDLFromWidgetRequested();
  emit readOnlyChanged(readOnly);
  // Must follow the write above: this reloads the editor from the node and would otherwise discard
  // unsaved edits. Editing keeps its value, so an explicit edit interrupted by read-only is open
  // again once read-only is switched off.
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setAutoSave(bool autoSave)
{
  Q_D(qKSDLTextWidget);
  if (d->AutoSave == autoSave)
  {
    return;
  }
  d->AutoSave = autoSave;
  // Auto-save takes the place of an explicit edit, so that edit ends here. Its text is kept,
  // because the write below reads it from the editor before the reload.
  if (autoSave && d->Editing)
  {
    d->Editing = false;
    emit editingChanged(false);
  }
  emit updateKSDLFromWidgetRequested();
  emit autoSaveChanged(autoSave);
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setKSDLTextNode(vtkKSDLTextNode* node)
{
  Q_D(qKSDLTextWidget);
  if (d->TextNode == node)
  {
    return;
  }
  // The old pointer is needed to drop its observer, so this comes before TextNode is replaced.
  this->qvtkReconnect(d->TextNode, node, vtkKSDLTextNode::TextModifiedEvent, this, SLOT(onTextNodeContentsModified()));
  d->TextNode = node;
  // Unsaved edits belong to the old node and are dropped. With Editing left true the update would
  // skip the reload, and the old node's text would stay in the editor, ready to be saved into the
  // new one.
  if (d->Editing)
  {
    d->Editing = false;
    emit editingChanged(false);
  }
  emit updateWidgetFromKSDLRequested();
  emit ksdlNodeChanged(node);
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::setKSDLNode(vtkKSDLNode* node)
{
  // IsA() also accepts subclasses of the text node and guards the static_cast; null takes the same
  // path as a node of another type.
  this->setKSDLTextNode(node && node->IsA("vtkKSDLTextNode") ? static_cast<vtkKSDLTextNode*>(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::startEdits()
{
  Q_D(qKSDLTextWidget);
  d->TextEdit->setFocus();
  if (!d->Editing)
  {
    d->Editing = true;
    emit editingChanged(true);
  }
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::cancelEdits()
{
  Q_D(qKSDLTextWidget);
  // Editing has to be false before the update, since only then does the update reload the node's
  // text over the edits.
  if (d->Editing)
  {
    d->Editing = false;
    emit editingChanged(false);
  }
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::saveEdits()
{
  Q_D(qKSDLTextWidget);
  // Written while Editing is still true, so a modified event raised by the write cannot reload the
  // editor halfway through the save. The final update then reloads and clears the warning flag.
  emit updateKSDLFromWidgetRequested();
  if (d->Editing)
  {
    d->Editing = false;
    emit editingChanged(false);
  }
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLTextWidget);
  bool editable = false;
  bool editVisible = false;
  bool saveVisible = false;
  // The order of the tests sets the precedence: read-only, then auto-save, then an explicit edit,
  // then viewing. Only the explicit edit turns the reload off, which protects unsaved text from
  // changes made to the node elsewhere.
  bool reload = true;
  if (d->ReadOnly)
  {
  }
  else if (d->AutoSave)
  {
    editable = true;
  }
  else if (d->Editing)
  {
    editable = true;
    saveVisible = true;
    reload = false;
  }
  else
  {
    editVisible = true;
  }
  d->TextEdit->setReadOnly(!editable);
  d->EditButton->setVisible(editVisible);
  d->CancelButton->setVisible(saveVisible);
  d->SaveButton->setVisible(saveVisible);
  d->EditButton->setEnabled(!d->Editing);
  d->CancelButton->setEnabled(d->Editing);
  d->SaveButton->setEnabled(d->Editing);

  {
    // Without the blocker, setPlainText() would emit textChanged() and, with auto-save on, start a
    // write in the middle of the load. ShownEditorText would still be the old one, so mixed line
    // ends would be rewritten in the node.
    const QSignalBlocker blocker(d->TextEdit);
    if (!d->TextNode)
    {
      d->TextEdit->setReadOnly(true);
      d->TextEdit->clear();
      d->TextChanged = false;
      d->ShownNodeText.clear();
      d->ShownEditorText.clear();
      d->LineEnd = "\n";
      d->EditButton->setEnabled(false);
      d->CancelButton->setEnabled(false);
      d->SaveButton->setEnabled(false);
    }
    else if (reload)
    {
      const QByteArray nodeText(d->TextNode->GetText() ? d->TextNode->GetText() : "");
      // Set before the comparison below, which calls editorTextForNode() and so depends on it.
      // CRLF wins in mixed text: "a\r\nb\nc" gives "\r\n", and after a real edit all its line ends
      // are written as CRLF.
      d->LineEnd = nodeText.contains("\r\n") ? "\r\n" : (nodeText.contains('\r') ? "\r" : "\n");
      // An editor that already holds the node's text (the write of an
      // auto-saved keystroke) keeps its cursor and its undo history.
      if (d->editorTextForNode() != nodeText)
      {
        const int position = d->TextEdit->textCursor().position();
        d->TextEdit->setPlainText(QString::fromUtf8(nodeText));
        QTextCursor cursor = d->TextEdit->textCursor();
        // characterCount() includes the final paragraph separator, so the last valid position is
        // one less. For "abc" the count is 4 and the length 3; an old position of 10 becomes 3.
        const int length = d->TextEdit->document()->characterCount() - 1;
        cursor.setPosition(qMin(position, qMax(0, length)));
        d->TextEdit->setTextCursor(cursor);
      }
      d->TextChanged = false;
      d->ShownNodeText = nodeText;
      d->ShownEditorText = d->TextEdit->document()->toRawText();
    }
  }

  if (d->TextChanged)
  {
    d->SaveButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
    d->SaveButton->setIconSize(QSize(12, 12));
    d->SaveButton->setToolTip(tr("The original text has been modified since editing was started"));
  }
  else
  {
    d->SaveButton->setIcon(QIcon());
    d->SaveButton->setToolTip(QString());
  }
  emit updateWidgetFromKSDLFinished();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::updateKSDLFromWidget()
{
  Q_D(qKSDLTextWidget);
  // With no node the method ends here, and updateKSDLFromWidgetFinished is not emitted.
  if (!d->TextNode)
  {
    return;
  }
  // An editor still showing what the node held writes that text back
  // byte for byte (mixed line ends and all); nothing changed, nothing is
  // written.
  const QByteArray text =
    d->TextEdit->document()->toRawText() == d->ShownEditorText ? d->ShownNodeText : d->editorTextForNode();
  const QByteArray current(d->TextNode->GetText() ? d->TextNode->GetText() : "");
  // Equal text is not set again, which keeps mode switches and unedited saves from modifying the
  // node.
  if (text != current)
  {
    d->TextNode->SetText(text.constData(), VTK_ENCODING_UTF_8);
  }
  emit updateKSDLFromWidgetFinished();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::onTextNodeContentsModified()
{
  Q_D(qKSDLTextWidget);
  // Outside an explicit edit the update reloads and clears this flag at once. During an edit it
  // stays set, and the update puts the warning on the Save button.
  d->TextChanged = true;
  emit updateWidgetFromKSDLRequested();
}

//-----------------------------------------------------------------------------
void qKSDLTextWidget::onTextEditChanged()
{
  Q_D(qKSDLTextWidget);
  // Without auto-save, typing stays in the editor until a save or a mode switch writes it.
  if (d->TextNode && d->AutoSave)
  {
    emit updateKSDLFromWidgetRequested();
  }
}
