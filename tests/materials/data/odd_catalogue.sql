-- A small catalogue with the gaps a real one may have: a steel whose density is kept in a unit the page
-- does not know and that has no modulus of elasticity, and a steel without a shear modulus.
BEGIN;
CREATE TABLE catalogue_info (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE material_class (id TEXT PRIMARY KEY, parent_id TEXT, name TEXT NOT NULL, kind INTEGER NOT NULL DEFAULT 0,
  sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE material (id TEXT PRIMARY KEY, class_id TEXT NOT NULL, name TEXT NOT NULL, designation TEXT, standard TEXT,
  description TEXT, search_key TEXT NOT NULL DEFAULT '', sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE property (id TEXT PRIMARY KEY, name TEXT NOT NULL, sort_order INTEGER NOT NULL DEFAULT 0);
CREATE TABLE unit (id INTEGER PRIMARY KEY, text TEXT NOT NULL UNIQUE);
CREATE TABLE property_value (material_id TEXT NOT NULL, property_id TEXT NOT NULL, value TEXT NOT NULL,
  unit_id INTEGER, source TEXT NOT NULL, PRIMARY KEY (material_id, property_id));
INSERT INTO catalogue_info VALUES ('format', 'spring-materials-catalogue'), ('version', '1');
INSERT INTO property VALUES ('V8EFB215CDFE4411CB0CE0B5018D5F718', 'Плотность', 1),
  ('V169107A76E3245DEAB953C856F90481B', 'Модуль упругости E', 2),
  ('V707A407D7B224146B4F3FA7597BE77AF', 'Модуль сдвига G', 3),
  ('VC170468A81F14B25A4302FBAAF685339', 'Допускаемое напряжение', 4);
INSERT INTO unit VALUES (1, 'т/куб.м'), (2, 'МПа'), (3, 'кг/куб.cм'), (4, 'ГПа');
INSERT INTO material_class VALUES ('VCLASS1', NULL, 'Стали опытные', 1, 1);
INSERT INTO material VALUES ('VODD1', 'VCLASS1', 'Опытная 1', '', '', '', '', 1),
  ('VODD2', 'VCLASS1', 'Опытная 2', '', '', '', '', 2);
INSERT INTO property_value VALUES
  ('VODD1', 'V8EFB215CDFE4411CB0CE0B5018D5F718', '7.85', 1, 'test'),
  ('VODD1', 'VC170468A81F14B25A4302FBAAF685339', '900', 2, 'test'),
  ('VODD1', 'V707A407D7B224146B4F3FA7597BE77AF', '80', 4, 'test'),
  ('VODD2', 'V8EFB215CDFE4411CB0CE0B5018D5F718', '0.00785', 3, 'test'),
  ('VODD2', 'V169107A76E3245DEAB953C856F90481B', '200000', 2, 'test'),
  ('VODD2', 'VC170468A81F14B25A4302FBAAF685339', '800', 2, 'test');
COMMIT;
