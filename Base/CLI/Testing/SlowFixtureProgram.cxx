// The program form of the slow test tool.
extern "C" int ModuleEntryPoint(int argc, char* argv[]);

int main(int argc, char* argv[])
{
  return ModuleEntryPoint(argc, argv);
}
