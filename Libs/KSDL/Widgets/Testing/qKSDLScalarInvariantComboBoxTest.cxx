/*
 * Checks that the combo box lists the scalar invariants of the volume display node and keeps its
 * choice in step with a display properties node. The choice is driven from three sides, by the
 * setter, by picking an item and by changing the node, and a signal spy counts how often a change
 * is reported. The box is used both without and with a node.
 */
#include "qKSDLScalarInvariantComboBox.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <vtkKSDLDiffusionTensorDisplayPropertiesNode.h>
#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkNew.h>

class qKSDLScalarInvariantComboBoxTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testList();
  void testWithoutNode();
  void testWithNode();
};

void qKSDLScalarInvariantComboBoxTester::testList()
{
  qKSDLScalarInvariantComboBox combo;
  const int count = vtkKSDLDiffusionTensorVolumeDisplayNode::GetNumberOfScalarInvariants();
  QCOMPARE(combo.comboBox()->count(), count);
  for (int i = 0; i < count; ++i)
  {
    const int invariant = vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(i);
    // The item data holds the enum value, which is what lookups go by; the text is only its name.
    QCOMPARE(combo.comboBox()->itemData(i).toInt(), invariant);
    QCOMPARE(combo.comboBox()->itemText(i),
      QString(vtkKSDLDiffusionTensorDisplayPropertiesNode::GetScalarEnumAsString(invariant)));
  }
}

void qKSDLScalarInvariantComboBoxTester::testWithoutNode()
{
  qKSDLScalarInvariantComboBox combo;
  QSignalSpy spy(&combo, SIGNAL(scalarInvariantChanged(int)));
  const int trace = vtkKSDLDiffusionTensorVolumeDisplayNode::Trace;
  const int fa = vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy;
  combo.setScalarInvariant(fa);
  QCOMPARE(combo.scalarInvariant(), fa);
  // With no node the first item is already current. If FractionalAnisotropy is that item, setting
  // it changes nothing and gives 0 signals, otherwise 1.
  QCOMPARE(spy.count(), fa == combo.comboBox()->itemData(0).toInt() ? 0 : 1);
  spy.clear();
  combo.setScalarInvariant(trace);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toInt(), trace);
  // A value that no item carries leaves no choice, read back as -1.
  combo.setScalarInvariant(12345);
  QCOMPARE(combo.scalarInvariant(), -1);
}

void qKSDLScalarInvariantComboBoxTester::testWithNode()
{
  vtkNew<vtkKSDLDiffusionTensorDisplayPropertiesNode> node;
  const int trace = vtkKSDLDiffusionTensorVolumeDisplayNode::Trace;
  const int md = vtkKSDLDiffusionTensorVolumeDisplayNode::MeanDiffusivity;
  node->SetScalarInvariant(trace);
  qKSDLScalarInvariantComboBox combo;
  QSignalSpy spy(&combo, SIGNAL(scalarInvariantChanged(int)));
  combo.setDisplayPropertiesNode(node.GetPointer());
  QCOMPARE(combo.scalarInvariant(), trace);
  // Drops whatever was emitted on attaching the node, so the counts below start from 0.
  spy.clear();
  // The same invariant again: nothing.
  combo.setDisplayPropertiesNode(node.GetPointer());
  QCOMPARE(spy.count(), 0);
  // The user picks an item: the node follows, one signal.
  combo.comboBox()->setCurrentIndex(combo.comboBox()->findData(md));
  QCOMPARE(node->GetScalarInvariant(), md);
  QCOMPARE(spy.count(), 1);
  // The node changes: the list follows, one signal.
  node->SetScalarInvariant(trace);
  QCOMPARE(combo.scalarInvariant(), trace);
  // The spy isn't cleared in between: one signal from the pick plus one from the node. A change
  // echoed back between node and list would raise the count.
  QCOMPARE(spy.count(), 2);
  // The cast gives the null pointer a definite type, so the overload taking a vtkKSDLNode is the
  // one called.
  combo.setDisplayPropertiesNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(combo.displayPropertiesNode() == nullptr);
}

int runScalarInvariantComboBoxTest(int argc, char** argv)
{
  qKSDLScalarInvariantComboBoxTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLScalarInvariantComboBoxTest.moc"
