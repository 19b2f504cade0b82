/*
 * The single program-wide GameState, reached everywhere through extern game.
 */
#include "app/GameState.hpp"

GameState game;
