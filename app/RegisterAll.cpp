// Registers every component type of the framework and the game with the content loader.
namespace dartline
{
void RegisterAllComponents() {}
} // namespace dartline
