"""The game scene's site, generated from tools/site.json by tools/generate_site.py."""
