/*
 * Runs the objects made by one factory function per test class, in order, under a single core
 * application, and exits nonzero if one reported failures.
 */
#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <vector>

QObject* newCommandLineParserTest();
QObject* newUtilsTest();
QObject* newFactoryTest();
QObject* newBooleanMapperTest();
QObject* newErrorLogModelTest();

// Runs every test class of the library; arguments go to each of them.
int main(int argc, char* argv[])
{
  QCoreApplication app(argc, argv);
  std::vector<std::unique_ptr<QObject>> tests;
  tests.emplace_back(newCommandLineParserTest());
  tests.emplace_back(newUtilsTest());
  tests.emplace_back(newFactoryTest());
  tests.emplace_back(newBooleanMapperTest());
  tests.emplace_back(newErrorLogModelTest());
  int status = 0;
  for (const auto& test : tests)
  {
    // OR keeps an earlier nonzero result when a later class passes.
    status |= QTest::qExec(test.get(), argc, argv);
  }
  return status;
}
