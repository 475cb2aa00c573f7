-- Sample reference data of the shipped database files: a small farm to try the program with,
-- to be replaced by the farm's own. The English file is built from this script with the names
-- of sample-names-eng.tsv.
--
-- Fertilizers: a composition in mmol (edin 1) gives mmol of each element per mmol of fertilizer
-- with massa, the mass of 1 mmol in mg; a composition in percent (edin 2) gives percent by mass
-- (N for no3 and nh4, the element itself for the others). percent is the concentration of a
-- commercial solution, plotnost its density in kg per litre; hco3 = 1 marks an acid. siemens is
-- the EC (mS/cm) of 1 g per litre. bak: 0 automatic, 1 only tank A, 2 only tank B.
--
-- Target levels come from published standard nutrient solutions (macro elements in mmol/l,
-- micro elements in mg/l): Cooper's NFT solution (1979), Steiner's universal solution (1984),
-- the Dutch standard for cucumber on rockwool (Sonneveld and Straver) and Hoagland and Arnon's
-- solution No. 2 (1950).

-- Departments and greenhouses.
INSERT INTO t_ceh (name_ceh) VALUES ('Овощной цех');
INSERT INTO t_ceh (name_ceh) VALUES ('Рассадный цех');
INSERT INTO t_ceh (name_ceh) VALUES ('Цветочный цех');

INSERT INTO t_teplic (id_ceh, name_teplic)
  SELECT id_ceh, 'Теплица 1' FROM t_ceh WHERE name_ceh = 'Овощной цех';
INSERT INTO t_teplic (id_ceh, name_teplic)
  SELECT id_ceh, 'Теплица 2' FROM t_ceh WHERE name_ceh = 'Овощной цех';
INSERT INTO t_teplic (id_ceh, name_teplic)
  SELECT id_ceh, 'Теплица 3' FROM t_ceh WHERE name_ceh = 'Овощной цех';
INSERT INTO t_teplic (id_ceh, name_teplic)
  SELECT id_ceh, 'Рассадная 1' FROM t_ceh WHERE name_ceh = 'Рассадный цех';
INSERT INTO t_teplic (id_ceh, name_teplic)
  SELECT id_ceh, 'Теплица 5' FROM t_ceh WHERE name_ceh = 'Цветочный цех';
INSERT INTO t_teplic (id_ceh, name_teplic)
  SELECT id_ceh, 'Теплица 6' FROM t_ceh WHERE name_ceh = 'Цветочный цех';

-- Cultures and where they grow.
INSERT INTO t_culture (name_culture) VALUES ('Томат');
INSERT INTO t_culture (name_culture) VALUES ('Огурец');
INSERT INTO t_culture (name_culture) VALUES ('Перец сладкий');
INSERT INTO t_culture (name_culture) VALUES ('Баклажан');
INSERT INTO t_culture (name_culture) VALUES ('Салат');
INSERT INTO t_culture (name_culture) VALUES ('Роза');

INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 1' AND c.name_culture = 'Томат';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 2' AND c.name_culture = 'Томат';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 2' AND c.name_culture = 'Огурец';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 3' AND c.name_culture = 'Перец сладкий';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 3' AND c.name_culture = 'Баклажан';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Рассадная 1' AND c.name_culture = 'Томат';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Рассадная 1' AND c.name_culture = 'Огурец';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Рассадная 1' AND c.name_culture = 'Перец сладкий';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Рассадная 1' AND c.name_culture = 'Салат';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 5' AND c.name_culture = 'Роза';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 6' AND c.name_culture = 'Роза';
INSERT INTO t_tepl_cult (id_teplic, id_culture)
  SELECT t.id_teplic, c.id_culture FROM t_teplic t, t_culture c
  WHERE t.name_teplic = 'Теплица 6' AND c.name_culture = 'Салат';

-- Fertilizers and acids.
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Кальциевая селитра', 'Кальций азотнокислый, тепличный',
  NULL, NULL, NULL, 1.2, 8, 40, 1, 2,
  NULL, 14.4, NULL, NULL, 1.1, NULL, 18.8, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Калийная селитра', 'Калий азотнокислый KNO3',
  101.1, NULL, NULL, 1.3, 7, 95, 0, 1,
  NULL, 1, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Монокалийфосфат', 'Калий фосфорнокислый KH2PO4',
  136.1, NULL, NULL, 0.7, 7, 160, 2, 1,
  NULL, NULL, 1, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Сульфат магния', 'Магний сернокислый MgSO4·7H2O',
  246.5, NULL, NULL, 0.8, 6, 35, 2, 1,
  NULL, NULL, NULL, 1, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Сульфат калия', 'Калий сернокислый K2SO4',
  174.3, NULL, NULL, 1.5, 5, 85, 2, 1,
  NULL, NULL, NULL, 1, NULL, 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Аммиачная селитра', 'Аммоний азотнокислый NH4NO3',
  80.04, NULL, NULL, 1.5, 3, 30, 0, 1,
  NULL, 1, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Нитрат магния', 'Магний азотнокислый Mg(NO3)2·6H2O',
  256.4, NULL, NULL, 0.9, 4, 70, 0, 1,
  NULL, 2, NULL, NULL, NULL, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Моноаммонийфосфат', 'Аммоний фосфорнокислый NH4H2PO4',
  115.0, NULL, NULL, 0.8, 3, 90, 2, 1,
  NULL, NULL, 1, NULL, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Азотная кислота 60%', 'Кислота азотная HNO3, 60 %',
  63.01, 60, 1.37, NULL, 9, 45, 0, 1,
  1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Фосфорная к-та 85%', 'Кислота ортофосфорная H3PO4, 85 %',
  NULL, 85, 1.69, NULL, 5, 120, 2, 2,
  1, NULL, 31.6, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Хелат железа DTPA', 'Хелат Fe-DTPA, 11 % Fe',
  NULL, NULL, NULL, NULL, 5, 600, 1, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 11, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Хелат железа EDDHA', 'Хелат Fe-EDDHA, 6 % Fe',
  NULL, NULL, NULL, NULL, 5, 900, 1, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 6, NULL, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Хелат марганца EDTA', 'Хелат Mn-EDTA, 13 % Mn',
  NULL, NULL, NULL, NULL, 5, 500, 2, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 13, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Хелат цинка EDTA', 'Хелат Zn-EDTA, 15 % Zn',
  NULL, NULL, NULL, NULL, 5, 500, 2, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 15, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Хелат меди EDTA', 'Хелат Cu-EDTA, 15 % Cu',
  NULL, NULL, NULL, NULL, 5, 550, 2, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 15, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Бура', 'Натрий тетраборнокислый Na2B4O7·10H2O',
  NULL, NULL, NULL, NULL, 5, 120, 2, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 11.3, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Борная кислота', 'Кислота борная H3BO3',
  NULL, NULL, NULL, NULL, 5, 150, 2, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 17.5, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Молибдат натрия', 'Натрий молибденовокислый Na2MoO4·2H2O',
  NULL, NULL, NULL, NULL, 5, 2500, 2, 2,
  NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 39.7);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Сульфат марганца', 'Марганец сернокислый MnSO4·H2O',
  NULL, NULL, NULL, NULL, 5, 180, 2, 2,
  NULL, NULL, NULL, 19.0, NULL, NULL, NULL, NULL, NULL, 32.5, NULL, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Сульфат цинка', 'Цинк сернокислый ZnSO4·7H2O',
  NULL, NULL, NULL, NULL, 5, 150, 2, 2,
  NULL, NULL, NULL, 11.1, NULL, NULL, NULL, NULL, NULL, NULL, 22.7, NULL, NULL, NULL);
INSERT INTO t_fert (name_fert, info, massa, percent, plotnost, siemens, priority, price, bak, edin,
    hco3, no3, p, s, nh4, k, ca, mg, fe, mn, zn, b, cu, mo)
  VALUES ('Сульфат меди', 'Медь сернокислая CuSO4·5H2O',
  NULL, NULL, NULL, NULL, 5, 200, 2, 2,
  NULL, NULL, NULL, 12.8, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 25.5, NULL);

-- Target levels of the macro elements, mmol/l (HCO3, NO3, P, S, NH4, K, CA, MG). Each level's
-- anions (HCO3 + NO3 + P + 2 S) and cations (NH4 + K + 2 CA + 2 MG) balance; Cooper brings his
-- magnesium as the sulphate, so his S equals his Mg.
INSERT INTO t_level (id_culture, name_level, HCO3, NO3, P, S, NH4, K, CA, MG)
  SELECT id_culture, 'Купер, NFT (1979)', NULL, 14.28, 1.94, 2.06, NULL, 7.67, 4.24, 2.06
  FROM t_culture WHERE name_culture = 'Томат';
INSERT INTO t_level (id_culture, name_level, HCO3, NO3, P, S, NH4, K, CA, MG)
  SELECT id_culture, 'Стайнер, универсальный (1984)', NULL, 12, 1, 3.5, NULL, 7, 4.5, 2
  FROM t_culture WHERE name_culture IN ('Томат', 'Перец сладкий', 'Баклажан', 'Роза');
INSERT INTO t_level (id_culture, name_level, HCO3, NO3, P, S, NH4, K, CA, MG)
  SELECT id_culture, 'Огурец, минвата (Sonneveld, Straver)', NULL,
    16, 1.25, 1.375, 1.25, 8, 4, 1.375
  FROM t_culture WHERE name_culture = 'Огурец';
INSERT INTO t_level (id_culture, name_level, HCO3, NO3, P, S, NH4, K, CA, MG)
  SELECT id_culture, 'Хоагланд № 2 (1950)', NULL, 14, 1, 2, 1, 6, 4, 2
  FROM t_culture WHERE name_culture = 'Салат';

-- Target levels of the micro elements, mg/l (FE, MN, ZN, B, CU, MO).
INSERT INTO t_micro (id_culture, name_micro, FE, MN, ZN, B, CU, MO)
  SELECT id_culture, 'Купер, NFT (1979)', 12, 2, 0.1, 0.3, 0.1, 0.2
  FROM t_culture WHERE name_culture = 'Томат';
INSERT INTO t_micro (id_culture, name_micro, FE, MN, ZN, B, CU, MO)
  SELECT id_culture, 'Стайнер, универсальный (1984)', 1.33, 0.62, 0.11, 0.44, 0.02, 0.048
  FROM t_culture WHERE name_culture IN ('Томат', 'Перец сладкий', 'Баклажан', 'Роза');
INSERT INTO t_micro (id_culture, name_micro, FE, MN, ZN, B, CU, MO)
  SELECT id_culture, 'Огурец, минвата (Sonneveld, Straver)', 0.84, 0.55, 0.33, 0.27, 0.048, 0.048
  FROM t_culture WHERE name_culture = 'Огурец';
INSERT INTO t_micro (id_culture, name_micro, FE, MN, ZN, B, CU, MO)
  SELECT id_culture, 'Хоагланд № 2 (1950)', 2.5, 0.5, 0.05, 0.5, 0.02, 0.01
  FROM t_culture WHERE name_culture = 'Салат';

-- Water analyses: EC in mS/cm, elements in mmol/l.
INSERT INTO t_water (date_water, name_water, ec_water, HCO3, NO3, P, S, NH4, K, CA, MG)
  VALUES ('15.01.2024', 'Скважина № 1', 0.62, 4.2, 0.1, NULL, 0.6, NULL, 0.05, 1.9, 0.8);
INSERT INTO t_water (date_water, name_water, ec_water, HCO3, NO3, P, S, NH4, K, CA, MG)
  VALUES ('12.03.2024', 'Городской водопровод', 0.45, 3.0, 0.2, NULL, 0.4, NULL, 0.05, 1.4, 0.5);
INSERT INTO t_water (date_water, name_water, ec_water, HCO3, NO3, P, S, NH4, K, CA, MG)
  VALUES ('03.06.2024', 'Дождевая вода', 0.05, 0.1, 0.05, NULL, 0.03, 0.04, 0.01, 0.05, 0.01);

COMMIT;
