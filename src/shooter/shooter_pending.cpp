// Shooting-stage steps not written yet: its scenes call these until they are.
#include "shooter/shooter.h"

void LoadShipImages() {}
void ReadShooterSchedule() {}
void LoadShooterBackgrounds() {}
void LoadShooterBossImages() {}
void ResetShip() {}
void RestartShip() {}
void UpdateShip() {}
void UpdateShipShots() {}
void SpawnScheduledEnemies() {}
void UpdateShooterEnemies() {}
void SetUpShooterBoss() {}
void UpdateShooterBoss() {}
void DrawShooterScene() {}
